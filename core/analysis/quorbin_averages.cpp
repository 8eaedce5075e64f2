// sigma_z by local fits of sigma_w against ln c, sigma_z+1 and sigma_y3 by
// whole-range fits, the moments at the midpoint, sigma_n by integrating
// dc/sigma_w, and the charge-independent moments.
#include "core/analysis/quorbin_averages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/analysis/quorbin_local_fits.h"
#include "core/analysis/quorbin_range_fit.h"
#include "core/data/text/fortran_format.h"

namespace QUORBIN {

using brunvel::FortranWrite;

namespace {

float Sq(float v) { return v * v; }

// Puts x and ln c back as the fit's abscissae and ordinates over points 1..n. The steps here reuse
// FITX and FITY for their own pairs of quantities, so this runs after them, and also before a
// Restart, so that the repeated steps do not start from leftover fit input.
void AbscissaeRestore(const QuorbinState& st) {
  for (int32_t i = 1; i <= st.n; ++i) {
    FITX(i) = XSAVE(i);
    FITY(i) = LNCSMOOTH(i);
  }
}

// Sum over the last fit's points of (FITW * value)^2.
template <typename F>
float WindowSum(int32_t lo, int32_t hi, F value) {
  float s = 0.0f;
  for (int32_t p = lo; p <= hi; ++p) s += Sq(FITW(p) * value(p));
  return s;
}

// Fits sigma_w locally against ln c, so the caller must already have put ln c in FITX and sigma_w
// in FITY for i0+2..n-2. The slope added to sigma_w gives sigma_z, and sigma_w squared over
// sigma_z gives sigma_y2: sigma_w 2.0 with slope 0.5 gives 2.5 and 1.6.
bool ZLocalFits(QuorbinState& st) {
  const int32_t first = st.i0 + 2, last = st.n - 2;
  return QuorbinLocalFits(st, first, last, st.zVariance, [&st](int32_t i, const QuorbinWindow& w, bool) {
    const float lnc = FITX(i);
    SIGZ(i) = SIGW(i) + QuorbinFitSlope(lnc, st.b1, st.b2);
    SIGY2(i) = Sq(SIGW(i)) / SIGZ(i);
    // One sigma_z at or below zero has no logarithm, so the analysis drops to mode 1, in which
    // QuorbinDerivedAverages leaves out sigma_z+1 and sigma_y3.
    if (SIGZ(i) <= 0.0f) st.mode = 1;
    // FITW still holds the weights of the window just fitted; the sum must be taken before another
    // fit replaces them.
    const float s = WindowSum(w.lo, w.hi, [](int32_t p) { return SIGWFITERR(p); });
    SIGZERR(i) = std::sqrt(s / (FITNPTS * FITSXX) + Sq(QuorbinFitSlopeErr(lnc, st.e1, st.e2)) + Sq(SIGWFITERR(i)));
    SIGY2ERR(i) = SIGY2(i) * std::sqrt(Sq(SIGZERR(i) / SIGZ(i)) + Sq(2.0f * SIGWFITERR(i) / SIGW(i)));
    return true;
  });
}

// Derives sigma_z+1 and sigma_y3 from slopes against ln c of two fits over i0+4..n-5. Both need
// sigma_z and its error from the local fits, so this runs in mode 0 only. Results start at the
// first point with a positive concentration; without one nothing is touched.
void ZPlusOneAndY3(QuorbinState& st) {
  const int32_t from = st.i0 + 4, to = st.n - 2;
  int32_t s0 = 0;
  for (int32_t p = from; p <= to; ++p) {
    if (CWORK(p) > 0.0f) {
      s0 = p;
      break;
    }
  }
  if (s0 == 0) return;
  for (int32_t i = from; i <= to; ++i) {
    FITY(i) = std::log(SIGZ(i));
    // The weights are borrowed for this fit: the error of ln sigma_z is the relative error of
    // sigma_z, and its inverse is the weight. WSAVE keeps the original weights for the second fit.
    WSAVE(i) = FITWT(i);
    FITWT(i) = SIGZ(i) / SIGZERR(i);
    FITX(i) = LNCSMOOTH(i);
  }
  const bool zFit = QuorbinFit(st, from, st.n - 5, st.degree(), 0, 0);
  for (int32_t p = s0; zFit && p <= st.n - 5; ++p) {
    // The slope is d ln sigma_z / d ln c; multiplied by sigma_w and added to sigma_z it gives
    // sigma_z+1. With sigma_w 2.0, sigma_z 2.5 and slope 0.1 the result is 2.7.
    SIGZ1(p) = SIGZ(p) + SIGW(p) * QuorbinFitSlope(FITX(p), st.b1, st.b2);
    const float s = WindowSum(from, st.n - 5, [](int32_t q) { return SIGZERR(q) / SIGZ(q); });
    SIGZ1ERR(p) = SIGW(p) * std::sqrt(s / (FITNPTS * FITSXX) + Sq(QuorbinFitSlopeErr(FITX(p), st.e1, st.e2)) +
                                      Sq(SIGZERR(p) / SIGW(p)));
  }
  // Runs even when the first fit failed, because the weights must be put back in either case. FITX
  // still holds ln c, so only the ordinate changes, to 1/sigma_y2.
  for (int32_t i = from; i <= to; ++i) {
    FITWT(i) = WSAVE(i);
    FITY(i) = 1.0f / SIGY2(i);
  }
  if (!QuorbinFit(st, from, st.n - 5, st.degree(), 0, 0)) return;
  for (int32_t p = s0; p <= st.n - 5; ++p) {
    // The slope of 1/sigma_y2 plus its value at the point is 1/sigma_y3.
    SIGY3(p) = 1.0f / (QuorbinFitSlope(FITX(p), st.b1, st.b2) + 1.0f / SIGY2(p));
    const float s = WindowSum(from, st.n - 5, [](int32_t q) { return (1.0f / SIGY2(q)) * SIGY2ERR(q) / SIGY2(q); });
    SIGY3ERR(p) = Sq(SIGY3(p)) * std::sqrt(s / (FITNPTS * FITSXX) + Sq(QuorbinFitSlopeErr(FITX(p), st.e1, st.e2)) +
                                           Sq(SIGY2ERR(p) / Sq(SIGY2(p))));
  }
}

// Fits y(i) against x(i) over first..last into the state.
template <typename X, typename Y>
bool MomentFit(QuorbinState& st, int32_t first, int32_t last, int32_t degree, int32_t unit, X x, Y y) {
  for (int32_t i = first; i <= last; ++i) {
    FITX(i) = x(i);
    FITY(i) = y(i);
  }
  return QuorbinFit(st, first, last, degree, unit, 0);
}

// Fills the whole-cell moments from slopes of fits against concentration. M[1] must be set
// beforehand, and outside mode 3 so must M[4], E[4] and e7Helper, which QuorbinZAverage leaves.
// FITX and FITY are overwritten, so the caller restores them afterwards.
bool Moments(QuorbinState& st, std::string_view title) {
  auto& M = st.M;
  auto& E = st.E;
  if (st.writeFiles) {
    QuorbinTablesWrite(QuorbinRunLine(title));
    QuorbinTablesWrite(QuorbinMomentsHeading());
  }
  auto c = [](int32_t i) { return CWORK(i); };
  if (!MomentFit(st, st.i0 + 2, st.n - 2, st.mode == 3 ? 1 : 2, 1, c, [](int32_t i) { return CWORK(i) * SIGW(i); }))
    return false;
  M[2] = st.b1, E[2] = std::fabs(st.e1);
  // Mode 3 has no z-average step, so M[4] is formed here as M[1] squared over M[2], for example
  // 2.0 and 2.5 give 1.6, and the moments that need sigma_z or sigma_y2 are left out.
  if (st.mode == 3) {
    M[4] = Sq(M[1]) / M[2];
    E[4] = M[4] * std::sqrt(Sq(2.0f * E[1] / M[1]) + Sq(E[2] / M[2]));
    if (st.writeFiles) {
      QuorbinTablesWrite(FortranWrite("(F7.2,F6.2,F8.2,F6.2,14X,F8.2,F6.2)", M[1], E[1], M[2], E[2], M[4], E[4]));
    }
    return true;
  }
  if (!MomentFit(
          st, st.i0 + 4, st.n - 4, st.degree(), 1, [](int32_t i) { return CWORK(i) * SIGW(i); },
          [](int32_t i) { return CWORK(i) * SIGW(i) * SIGZ(i); }))
    return false;
  M[3] = st.b1, E[3] = std::fabs(st.e1);
  if (!MomentFit(st, st.i0 + 4, st.n - 4, st.degree(), 0, c, [](int32_t i) { return CWORK(i) / SIGY2(i); }))
    return false;
  // The fitted slope is that of c/sigma_y2 against c, a reciprocal moment, so it is inverted; e1
  // is an error of the reciprocal and becomes a relative error once multiplied by a.
  const float a = 1.0f / st.b1;
  const float m4 = M[4];
  E[8] = a * st.e1;
  const float sig = st.sigmaTot, cm = st.cMid;
  const float t3 = 3.0f * sig * (std::fabs(1.0f - a / m4) + std::fabs(1.0f - 2.0f * a / m4) * sig / cm) / cm;
  M[5] = a;
  E[5] = a * std::sqrt(Sq(t3) + Sq(a * st.e1));
  // The reciprocal weights 4/3 and -1/3 add up to 1, so equal M[4] and M[5] give the same value
  // again: with both at 2.0, 1/(0.6667 - 0.1667) = 2.0. M[7] has the same property, since t is
  // then 1.
  M[6] = 1.0f / (4.0f / (3.0f * m4) - 1.0f / (3.0f * a));
  E[6] = Sq(M[6]) * std::sqrt(Sq(4.0f * E[4] / (3.0f * m4 * m4)) + Sq(E[5] / (3.0f * a * a)));
  const float t = 1.5f - 0.5f * m4 / a;
  M[7] = m4 * t * t;
  E[7] = t * std::sqrt(Sq((t - m4) * st.e7Helper) + Sq(st.e1 * m4 * m4));
  if (st.writeFiles) {
    QuorbinTablesWrite(FortranWrite("(7(F8.2,F6.2))", M[1], E[1], M[2], E[2], M[3], E[3], M[4], E[4], M[5], E[5], M[6],
                                    E[6], M[7], E[7]));
  }
  return true;
}

// Integrates dc/sigma_w outwards from point i1, where sigma_n has to be estimated, and takes
// sigma_n as c over the integral. i1 lies further in outside mode 3. When it is beyond n nothing
// is computed, and RangeLimits then leaves xl at n+1, an empty range.
void NumberAverage(QuorbinState& st) {
  const int32_t n = st.n;
  const int32_t i1 = st.mode == 3 ? st.i0 + 2 : st.i0 + 5;
  st.i1 = i1;
  if (i1 > n) return;
  // Without a z-average sigma_z is set equal to sigma_w here, which makes the default estimate
  // below come out as sigma_w itself.
  if (st.mode == 3) SIGZ(i1) = SIGW(i1);
  // The error sum reads c(q+1) up to q = n; this copy fills the extra array element so that the
  // last step spans c(n) - c(n-1).
  CWORK(n + 1) = CWORK(n);
  const float nd = st.nMer <= 0.0f ? 2.0f : st.nMer;
  const float w = SIGW(i1), z = SIGZ(i1);
  switch (st.monomerMode) {
    case 2:
      SIGN(i1) = 2.0f / (1.0f / st.sigma1 + 1.0f / w);
      // The harmonic mean of sigma1 and the local sigma_w: 1.0 and 2.0 give 1.333.
      break;
    case 3:
      SIGN(i1) = w >= nd * st.sigma1 ? w : nd * st.sigma1 / ((1.0f + nd) - w / st.sigma1);
      // Treats the start point as a mixture of sigma1 and its nd-mer. With sigma1 1.0, nd 2 and
      // sigma_w 1.5 this is 2/(3 - 1.5) = 1.333. From nd times sigma1 upwards sigma_w is taken as
      // it is, which also keeps the denominator at 1 or more.
      break;
    default:
      SIGN(i1) = SIGZERR(i1) / z > 0.2f * (nd - 1.0f) ? w : nd * w / ((nd - 1.0f) + z / w);
      // Uses the ratio of sigma_z to sigma_w unless the relative error of sigma_z is too large,
      // above 0.2 for nd = 2; then sigma_w stands in. With nd 2, sigma_w 2.0 and sigma_z 3.0 the
      // estimate is 4/2.5 = 1.6.
      break;
  }
  const float c1 = CWORK(i1);
  // d0 is the error of c/sigma_n at the start point; it is carried into the error of each later
  // point, because they all build on this starting value.
  const float d0 = c1 * std::sqrt(Sq(3.0f * SIGWFITERR(i1)) + Sq((z - w) / 3.0f) + Sq(SIGZERR(i1))) / (2.0f * w * w);
  SIGNERR(i1) = d0 * Sq(SIGN(i1)) / c1;
  const float u = (1.0f + 1.5f * z / w) / w - XSAVE(i1);
  float s = c1 / SIGN(i1);
  float sum = 0.0f;
  for (int32_t q = i1 + 1; q <= n; ++q) {
    // Trapezoid step of dc/sigma_w. Starting from c 1.0 and sigma_n 2.0, s is 0.5; a step to c 1.5
    // with sigma_w 2.0 at both ends adds 0.25, and sigma_n is 1.5/0.75 = 2.0.
    s += (CWORK(q) - CWORK(q - 1)) * (0.5f / SIGW(q) + 0.5f / SIGW(q - 1));
    SIGN(q) = CWORK(q) / s;
    sum += Sq((CWORK(q + 1) - CWORK(q - 1)) * SIGWFITERR(q) / Sq(SIGW(q)));
    const float e = std::sqrt(Sq(0.5f * std::sqrt(sum)) + Sq(d0));
    const float g = st.sigmaTot * (u - 1.0f / SIGN(q) + XSAVE(q));
    SIGNERR(q) = Sq(SIGN(q)) * std::sqrt(g * g + e * e) / CWORK(q);
    // Set only beyond i1. ChargeIndependent reads it from xl on, and RangeLimits keeps xl at i1+1
    // or later.
    SIGNERRH(q) = std::sqrt(Sq(2.0f * e) + Sq(2.0f * g - st.sigmaTot / SIGW(q))) / CWORK(q);
  }
}

// Finds where the table classes begin, passing over concentrations below 0.1: a for sigma_w, b for
// sigma_z, xl for sigma_n. With i0 = 1 in mode 0, i1 is 6 and the search starts at 2; if no
// concentration is too low, a = 2, b = 4 and xl = 7. A limit that is not found stays at n+1, so
// its range is empty.
void RangeLimits(QuorbinState& st) {
  const int32_t n = st.n;
  const int32_t s1 = st.i1 + st.mode - 4;
  st.a = st.b = st.xl = n + 1;
  bool aFound = false, bFound = false;
  for (int32_t p = std::max(s1, 1); p <= n; ++p) {
    if (CWORK(p) < 0.1f) continue;
    if (!aFound) st.a = p, aFound = true;
    if (!bFound && p >= s1 + 2) st.b = p, bFound = true;
    if (p >= st.i1 + 1) {
      st.xl = p;
      break;
    }
  }
  // Mode 3 has no sigma_z rows, so the sigma_w rows run right up to xl.
  if (st.mode == 3) st.b = st.xl;
  st.a = std::max(st.a, 1);
  st.b = std::max(st.b, 1);
}

float Inv(float v) { return 1.0f / v; }

void Ranges(int32_t lo, int32_t hi, const char* letters) {
  // An empty range must not reach the recording, which takes lo and hi separately and could still
  // move the end of a range already there.
  if (lo <= hi) QUORBIN_LETTERRANGE(lo, hi, letters);
}

// The table rows class by class and the letter ranges of the averages.
void TableAndLetters(const QuorbinState& st) {
  const int32_t n = st.n, xl = st.xl, mode = st.mode;
  const bool write = st.writeFiles;
  auto x = [](int32_t i) { return XSAVE(i); };
  auto c = [](int32_t i) { return CWORK(i); };
  auto lnc = [](int32_t i) { return LNCSMOOTH(i); };
  auto nw = [](int32_t i) { return static_cast<int32_t>(NWINDOW(i)); };
  if (write) {
    QuorbinTablesWrite(QuorbinPointHeading());
    for (int32_t i = 1; i <= st.i0 - 1; ++i) QuorbinTablesWrite(FortranWrite("(I3,2F7.3)", i, x(i), c(i)));
    for (int32_t i = st.i0; i <= st.a - 1 && i <= n; ++i) {
      QuorbinTablesWrite(FortranWrite("(I3,3F7.3)", i, x(i), c(i), lnc(i)));
    }
    QuorbinTablesWrite(QuorbinTableHeading());
  }
  const int32_t bEnd = std::max(st.b - 1, 1);
  for (int32_t i = st.a; write && i <= bEnd && i <= n; ++i) {
    QuorbinTablesWrite(FortranWrite("(I4,3F7.3,19X,2F6.2,26X,I4,14X,F6.2)", i, x(i), c(i), lnc(i), SIGW(i), SIGWERR(i),
                                    nw(i), GRADIENT(i)));
  }
  if (st.a < st.b) Ranges(st.a, std::min(st.b - 1, n), "w");
  if (mode != 3) {
    for (int32_t i = st.b; write && i <= xl - 1 && i <= n; ++i) {
      QuorbinTablesWrite(FortranWrite("(I4,3F7.3,19X,2F6.2,F7.3,2F6.2,7X,I4,14X,F6.2)", i, x(i), c(i), lnc(i), SIGW(i),
                                      SIGWERR(i), Inv(SIGW(i)), SIGZ(i), SIGZERR(i), nw(i), GRADIENT(i)));
    }
    if (st.b < xl) Ranges(st.b, std::min(xl - 1, n), "wz");
  }
  if (mode == 0) {
    for (int32_t i = xl; write && i <= n - 6; ++i) {
      QuorbinTablesWrite(FortranWrite(
          "(I3,3F7.3,2F6.2,F7.3,2F6.2,F7.3,2F6.2,F7.3,I4,4F6.2,F7.3,2F6.2)", i, x(i), c(i), lnc(i), SIGN(i), SIGNERR(i),
          Inv(SIGN(i)), SIGW(i), SIGWERR(i), Inv(SIGW(i)), SIGZ(i), SIGZERR(i), 0.0f, nw(i), SIGZ1(i), SIGZ1ERR(i),
          GRADIENT(i), 2.0f * SIGW(i) - SIGZ(i), 2.0f / SIGN(i) - Inv(SIGW(i)), 2.0f * SIGN(i) - SIGW(i), 0.0f));
    }
    Ranges(xl, n - 6, "nwzZ");
  }
  if (mode != 3) {
    // Starts after the rows that carry sigma_z+1, but not before xl, so a short range does not
    // list points where sigma_n is undefined.
    const int32_t from = mode == 0 ? std::max(n - 5, xl) : xl;
    for (int32_t i = from; write && i <= n - 3; ++i) {
      QuorbinTablesWrite(FortranWrite("(I3,3F7.3,2F6.2,F7.3,2F6.2,F7.3,2F6.2,7X,I4,12X,2F6.2,F7.3,2F6.2)", i, x(i),
                                      c(i), lnc(i), SIGN(i), SIGNERR(i), Inv(SIGN(i)), SIGW(i), SIGWERR(i),
                                      Inv(SIGW(i)), SIGZ(i), SIGZERR(i), nw(i), GRADIENT(i), 2.0f * SIGW(i) - SIGZ(i),
                                      2.0f / SIGN(i) - Inv(SIGW(i)), 2.0f * SIGN(i) - SIGW(i), 0.0f));
    }
    Ranges(from, n - 3, "nwz");
  }
  const int32_t from = mode == 3 ? xl : std::max(n - 2, xl);
  for (int32_t i = from; write && i <= n; ++i) {
    QuorbinTablesWrite(FortranWrite("(I3,3F7.3,2F6.2,F7.3,2F6.2,26X,I4,12X,F6.2,13X,F6.2)", i, x(i), c(i), lnc(i),
                                    SIGN(i), SIGNERR(i), Inv(SIGN(i)), SIGW(i), SIGWERR(i), nw(i), GRADIENT(i),
                                    2.0f * SIGN(i) - SIGW(i)));
  }
  Ranges(from, n, "nw");
}

// Combines sigma_n, sigma_w, sigma_y2 and sigma_y3 into the further moments from xl on. The
// weights of the reciprocals add up to 1 in each combination, so equal inputs give that same
// value. SIGY2ERR and SIGY3ERR are widened in place by the noise term, so a second call without
// recomputing them would count it twice.
void ChargeIndependent(QuorbinState& st) {
  const int32_t n = st.n;
  const float sig = st.sigmaTot;
  for (int32_t p = st.xl; p <= n; ++p) {
    const float w = SIGW(p), nn = SIGN(p), y2 = SIGY2(p), y3 = SIGY3(p), c = CWORK(p);
    SIGY1(p) = w * nn / (2.0f * w - nn);
    SIGY1ERR(p) = Sq(SIGY1(p)) * std::sqrt(Sq(SIGWFITERR(p) / (w * w)) + Sq(SIGNERRH(p)));
    const float y1 = SIGY1(p), e1 = SIGY1ERR(p);
    if (st.mode == 0 && p < n - 5) {
      const float t = 1.5f - 0.5f * y2 / y3;
      SIGY0(p) = y2 * t * t;
      SIGY0ERR(p) = t * std::sqrt(Sq((t - y2 / y3) * SIGY2ERR(p)) + Sq(Sq(y2 / y3) * SIGY3ERR(p)));
      // Done after the sigma_y0 error, which uses the plain fit error, and before the errors of
      // sigma_y8, sigma_y5 and sigma_y7, which take the widened one.
      SIGY3ERR(p) =
          std::sqrt(Sq(3.0f * y3 * sig * (std::fabs(y3 / y2 - 1.0f) + sig * std::fabs(2.0f * y3 / y2 - 1.0f) / c) / c) +
                    Sq(SIGY3ERR(p)));
      SIGY8(p) = 1.0f / (2.0f / y1 - 7.0f / (6.0f * y2) + 1.0f / (6.0f * y3));
      // SIGY2ERR has no noise term yet at this point, so that part enters directly, with the
      // opposite sign to e1: 7/(6 y2^2) times 2 sig y2/c is 7 sig/(3 y2 c).
      SIGY8ERR(p) =
          Sq(SIGY8(p)) * std::sqrt(Sq(2.0f * e1 / (y1 * y1) - 7.0f * sig / (3.0f * y2 * c)) +
                                   Sq(7.0f * SIGY2ERR(p) / (6.0f * y2 * y2)) + Sq(SIGY3ERR(p) / (6.0f * y3 * y3)));
    }
    if (st.mode != 3 && p <= n - 3) {
      SIGY2ERR(p) = std::sqrt(Sq(SIGY2ERR(p)) + Sq(2.0f * sig * y2 / c));
      SIGY4(p) = 1.0f / (4.0f / (3.0f * y1) - 1.0f / (3.0f * y2));
      SIGY4ERR(p) = Sq(SIGY4(p)) * std::sqrt(Sq(4.0f * e1 / (3.0f * y1 * y1)) + Sq(SIGY2ERR(p) / (3.0f * y2 * y2)));
      SIGY6(p) = 1.0f / (3.0f / (2.0f * y1) - 1.0f / (2.0f * y2));
      SIGY6ERR(p) = Sq(SIGY6(p)) * std::sqrt(Sq(3.0f * e1 / (2.0f * y1 * y1)) + Sq(SIGY2ERR(p) / (2.0f * y2 * y2)));
      if (st.mode != 1 && p < n - 5) {
        SIGY5(p) = 1.0f / (4.0f / (3.0f * y2) - 1.0f / (3.0f * y3));
        SIGY5ERR(p) =
            Sq(SIGY5(p)) * std::sqrt(Sq(4.0f * SIGY2ERR(p) / (3.0f * y2 * y2)) + Sq(SIGY3ERR(p) / (3.0f * y3 * y3)));
        SIGY7(p) = 1.0f / (3.0f / (2.0f * y2) - 1.0f / (2.0f * y3));
        SIGY7ERR(p) =
            Sq(SIGY7(p)) * std::sqrt(Sq(3.0f * SIGY2ERR(p) / (2.0f * y2 * y2)) + Sq(SIGY3ERR(p) / (2.0f * y3 * y3)));
      }
    }
  }
}

// Uses the same point limits as the last three table classes, so columns appear only where
// ChargeIndependent filled them.
void ChargeRows(const QuorbinState& st, std::string_view title) {
  const int32_t n = st.n, xl = st.xl, mode = st.mode;
  QuorbinTablesWrite(QuorbinRunLine(title));
  QuorbinTablesWrite(QuorbinChargeHeading());
  // Each range is one list: an empty one still ends one (empty) record.
  auto list = [](int32_t from, int32_t to, auto row) {
    if (from > to) {
      QuorbinTablesWrite("");
      return;
    }
    for (int32_t p = from; p <= to; ++p) QuorbinTablesWrite(row(p));
  };
  if (mode == 0) {
    list(xl, n - 6, [](int32_t p) {
      return FortranWrite("(F6.3,F8.3,9(F7.2,F6.2))", CWORK(p), XSAVE(p), SIGY1(p), SIGY1ERR(p), SIGY4(p), SIGY4ERR(p),
                          SIGY6(p), SIGY6ERR(p), SIGY2(p), SIGY2ERR(p), SIGY5(p), SIGY5ERR(p), SIGY7(p), SIGY7ERR(p),
                          SIGY0(p), SIGY0ERR(p), SIGY8(p), SIGY8ERR(p), SIGY3(p), SIGY3ERR(p));
    });
  }
  if (mode != 3) {
    list(mode == 0 ? std::max(n - 5, xl) : xl, n - 3, [](int32_t p) {
      return FortranWrite("(F6.3,F8.3,4(F7.2,F6.2))", CWORK(p), XSAVE(p), SIGY1(p), SIGY1ERR(p), SIGY4(p), SIGY4ERR(p),
                          SIGY6(p), SIGY6ERR(p), SIGY2(p), SIGY2ERR(p));
    });
  }
  list(mode == 3 ? xl : std::max(n - 2, xl), n,
       [](int32_t p) { return FortranWrite("(F6.3,F8.3,F7.2,F6.2)", CWORK(p), XSAVE(p), SIGY1(p), SIGY1ERR(p)); });
}

}  // namespace

// Fits 1/(c sigma_w) against 1/c for the moment M[4], may then choose the window size, and finally
// runs the local fits for sigma_z. On Restart the caller has to repeat the earlier steps, since
// sigma_w belongs to the old window size.
QuorbinZOutcome QuorbinZAverage(QuorbinState& st) {
  if (st.mode == 3) return QuorbinZOutcome::Done;
  const int32_t i0 = st.i0, n = st.n;
  for (int32_t i = i0; i <= n; ++i) {
    FITY(i) = 1.0f / (CWORK(i) * SIGW(i));
    FITX(i) = 1.0f / CWORK(i);
  }
  if (!QuorbinFit(st, i0 + 2, n - 2, st.degree(), 0, st.quad)) return QuorbinZOutcome::Failed;
  st.M[4] = 1.0f / st.b1;
  // The relative fit error of M[4], kept for the error of M[7] in Moments.
  st.e7Helper = st.M[4] * st.e1;
  st.E[4] = st.M[4] * std::sqrt(Sq(2.0f * st.sigmaTot / st.cMid) + Sq(st.M[4] * st.e1));
  for (int32_t i = i0 + 2; i <= n - 2; ++i) {
    FITX(i) = LNCSMOOTH(i);
    FITY(i) = SIGW(i);
  }
  if (!st.kGiven) {
    bool change = true;
    // Chooses by size. M[1] = 4 keeps the present sigma_w and only sets k to 25 for the local
    // fits; M[1] = 7 without quadratics restarts with k = 10; when all three values are small, k =
    // 22 and a restart.
    if (st.M[4] > 3.0f || st.M[1] > 3.0f || SIGW(n) > 4.5f) {
      st.k = 25;
      if (st.M[1] < 6.0f || st.quad == 1) {
        change = false;
      } else {
        st.k = 10;
        st.zVariance = 2;
        if ((i0 + 2) + 3 < n - 5) st.mode = 0;
      }
    } else {
      st.k = 22;
      st.zVariance = 1;
    }
    if (change) {
      // Marks the choice as made, so the repeated pass skips this block and cannot ask for another
      // restart.
      st.kGiven = true;
      AbscissaeRestore(st);
      if (st.zVariance == 1 && st.mode == 0) st.mode = 1;
      return QuorbinZOutcome::Restart;
    }
  }
  return ZLocalFits(st) ? QuorbinZOutcome::Done : QuorbinZOutcome::Failed;
}

// The order matters: sigma_z+1 and sigma_y3 come from the local fits' sigma_z, NumberAverage sets
// i1 for RangeLimits, and the table and the charge-independent moments need the limits found
// there.
bool QuorbinDerivedAverages(QuorbinState& st, std::string_view title) {
  if (st.mode == 0) ZPlusOneAndY3(st);
  AbscissaeRestore(st);
  if (!Moments(st, title)) return false;
  AbscissaeRestore(st);
  NumberAverage(st);
  RangeLimits(st);
  TableAndLetters(st);
  ChargeIndependent(st);
  if (st.writeFiles) ChargeRows(st, title);
  return true;
}

// Repeats the table's class limits: sigma_y1 reaches n, sigma_y2 stops at n-3. The adjoining
// ranges merge into one per letter.
void QuorbinYLetterRanges(const QuorbinState& st) {
  const int32_t n = st.n, xl = st.xl;
  if (st.mode == 0) Ranges(xl, n - 6, "yY");
  if (st.mode != 3) Ranges(st.mode == 0 ? std::max(n - 5, xl) : xl, n - 3, "yY");
  Ranges(st.mode == 3 ? xl : std::max(n - 2, xl), n, "y");
}

}  // namespace QUORBIN
