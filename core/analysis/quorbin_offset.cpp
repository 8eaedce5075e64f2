// Gradients near the meniscus, the first offset estimate and its two
// refinements by smoothed ln c fits and the gradient-against-concentration fit.
#include "core/analysis/quorbin_offset.h"

#include <cmath>
#include <vector>

#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/analysis/quorbin_range_fit.h"

namespace QUORBIN {

namespace {

// The reduced molecular weight at the meniscus from the gradient fit.
float MeniscusSigma(const QuorbinState& st, float b1, float b2, float yc) {
  switch (st.monomerMode) {
    case 2:
      return 2.0f / (1.0f / st.sigma1 + 1.0f / b1);
    case 3:
      if (b1 >= st.nMer * st.sigma1) return b1;
      return st.nMer * st.sigma1 / ((1.0f + st.nMer) - b1 / st.sigma1);
    default:
      return b1 - b2 * yc / b1;
  }
}

}  // namespace

bool QuorbinOffsetFind(QuorbinState& st) {
  const int32_t n = st.n;
  if (st.writeFiles) {
    QuorbinTablesWrite("GRADIENT AT MENISCUS\n");
    if (st.monomerMode != 0) {
      QuorbinTablesWrite("MONOMER    N-MER");
      QuorbinTablesWrite(QuorbinMonomerLine(st.monomerMode, st.sigma1, st.nMer));
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    FITY(i) = CWORK(i);
    XSAVE(i) = FITX(i);
    WSAVE(i) = CWORK(i);
  }
  auto x = [](int32_t i) { return XSAVE(i); };
  auto c = [](int32_t i) -> float& { return CWORK(i); };

  // Gradients of 5-point fits near the meniscus.
  std::vector<float> g(static_cast<size_t>(n) + 1, 0.0f);
  int32_t count = 0;
  for (int32_t p = 1; p <= n && (p < 5 || c(p) - c(1) <= 0.15f); ++p) {
    const int32_t lo = p <= 2 ? 1 : n - p > 2 ? p - 2 : n - 4;
    if (!QuorbinFit(st, lo, lo + 4, st.degree(), 1, 0)) return false;
    g[static_cast<size_t>(p)] = QuorbinFitSlope(x(p), st.b1, st.b2);
    count = p;
  }
  for (int32_t i = 1; i <= count; ++i) {
    FITX(i) = c(i) - c(1);
    FITY(i) = g[static_cast<size_t>(i)];
  }
  if (!QuorbinFit(st, 1, count, st.degree(), 1, 0)) return false;
  float b0 = st.b1 != 0.0f ? c(1) + FITXMEAN - FITYMEAN / st.b1 : c(1) - 0.001f;
  for (int32_t i = 1; i <= n; ++i) FITX(i) = x(i);
  int32_t f = st.quad;
  st.q = n;

  for (int32_t pass = 1; pass <= 2; ++pass) {
    // Offset and ln c, lowering the offset until every point used is positive.
    // Every restart lowers the offset by at least one step of its precision;
    // a profile that needs more than a million of them is not analysed.
    int32_t used = n;
    int32_t restarts = 0;
    for (int32_t i = 1; i <= n; ++i) {
      c(i) = WSAVE(i) - b0;
      if (c(i) < 0.001f) {
        if (++restarts > 1000000) return false;
        const float lowered = b0 - (0.001f - c(i) + (c(i) >= 0.0f ? 0.001f : 0.0f));
        b0 = lowered < b0 ? lowered : std::nextafter(b0, -INFINITY);
        i = 0;
        continue;
      }
      FITY(i) = std::log(c(i));
      if (i >= 16 && c(i) - c(1) >= 0.25f) {
        used = i;
        break;
      }
    }
    // Smoothing fits of ln c, reweighted three times by the residuals.
    if (!QuorbinFit(st, 1, used, st.degree(), 1, 0)) return false;
    for (int32_t round = 0; round < 3; ++round) {
      for (int32_t i = 1; i <= used; ++i) {
        const float r = c(i) - std::exp(QuorbinFitValue(x(i) - FITXMEAN, st.b1, st.b2));
        FITWT(i) = 1.0f / (r * r + 0.002f * 0.002f);
      }
      if (!QuorbinFit(st, 1, used, st.degree(), 0, 0)) return false;
    }
    const float b1 = st.b1, b2 = st.b2;
    const float xMean = FITXMEAN;
    for (int32_t i = 1; i <= used; ++i) {
      const float cf = std::exp(QuorbinFitValue(x(i) - xMean, b1, b2));
      if (pass == 2 && st.writeFiles) QuorbinTablesWrite(QuorbinSmoothingRow(i, cf, c(i)));
      c(i) = cf;
      const float gradient = QuorbinFitSlope(x(i), b1, b2) * c(i);
      FITY(i) = gradient;
      if (st.q == n && gradient > 0.18f) st.q = i;
      FITX(i) = c(i);
    }
    // Gradient against concentration from point 3 to K.
    int32_t last = used;
    if (used < 3) {
      last = 3;
    } else {
      for (int32_t d = 4; d <= used; ++d) {
        if (d >= 11 && c(d) - c(3) > 0.05f) {
          last = d;
          break;
        }
      }
    }
    if (!QuorbinFit(st, 3, last, st.degree(), 1, f)) return false;
    const float ybar = FITYMEAN;
    float slope = st.b1;
    if (slope != 0.0f) {
      const float t = 0.1f * slope;
      const float e2b = ybar * st.e2 / slope;
      const float damp = st.e2 * FITX2MEAN;
      float curvature = 0.1f * std::fabs(ybar) * st.b2 * std::sqrt(t * t + st.e1 * st.e1) /
                        std::sqrt(t * t + e2b * e2b + st.e1 * st.e1) / std::sqrt(0.01f * ybar * ybar + damp * damp);
      if (!std::isfinite(curvature)) curvature = 0.0f;
      const float yc = ybar - FITX2MEAN * curvature;
      const float s = MeniscusSigma(st, slope, curvature, yc);
      if (s != 0.0f && std::isfinite(s)) {
        b0 += FITXMEAN - yc / s;
        if (s < 2.0f) f = 1;
      }
      if (st.writeFiles) QuorbinTablesWrite(QuorbinMeniscusLine(s));
    }
    for (int32_t i = 1; i <= n; ++i) {
      FITX(i) = x(i);
      c(i) = WSAVE(i);
    }
  }
  st.y0 = b0;
  return true;
}

}  // namespace QUORBIN
