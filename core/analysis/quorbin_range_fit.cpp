// The Quorbin range fit: normal equations of at most three unknowns solved by
// Cramer's rule in single precision.
#include "core/analysis/quorbin_range_fit.h"

#include <cmath>

#include "core/analysis/quorbin_data.h"

namespace QUORBIN {

namespace {

// Zeroes the caller's five outputs and the shared FITB3 for a refused fit. The other shared
// results are not touched, so after a refusal FITW, the means and FITSXX may still hold numbers
// from this range or from an earlier one.
void FitResultsClear(float& b1, float& b2, float& err1, float& err2, float& variance) {
  b1 = b2 = err1 = err2 = variance = 0.0f;
  FITB3 = 0.0f;
}

}  // namespace

bool QUORBIN_RANGEFIT(int32_t first, int32_t last, int32_t degree, int32_t unitWeights, float& b1, float& b2,
                      float& err1, float& err2, float& variance, int32_t inflate) {
  const int32_t n = last - first + 1;
  // More than three points keep the divisor n - 3 of the variance at 1 or above, and the two
  // bounds keep every index within 1..kExtent.
  if (n <= 3 || first < 1 || last > kExtent) {
    FitResultsClear(b1, b2, err1, err2, variance);
    return false;
  }
  float w = 0.0f, sx = 0.0f, sy = 0.0f;
  for (int32_t i = first; i <= last; ++i) {
    FITW(i) = unitWeights != 0 ? 1.0f : FITWT(i);
    w += FITW(i);
    sx += FITW(i) * FITX(i);
    sy += FITW(i) * FITY(i);
  }
  if (w == 0.0f || !std::isfinite(w)) {
    FitResultsClear(b1, b2, err1, err2, variance);
    return false;
  }
  const float xMean = sx / w;
  const float yMean = sy / w;
  float m2 = 0.0f, m3 = 0.0f;
  // The second and third central moments are taken off the square and the cube below. Each centred
  // power then has weighted mean zero, so the intercept is simply yMean and only three unknowns
  // remain.
  for (int32_t i = first; i <= last; ++i) {
    const float d = FITX(i) - xMean;
    m2 += FITW(i) * d * d;
    if (degree == 3) m3 += FITW(i) * d * d * d;
  }
  m2 /= w;
  m3 /= w;
  FITXMEAN = xMean;
  FITYMEAN = yMean;
  FITX2MEAN = m2;
  FITX3MEAN = m3;
  FITNPTS = static_cast<float>(n);

  float s11 = 0, s12 = 0, s13 = 0, s22 = 0, s23 = 0, s33 = 0, s1y = 0, s2y = 0, s3y = 0, syy = 0;
  for (int32_t i = first; i <= last; ++i) {
    // The weights are rescaled to sum to n: weights 1, 1, 2, 4 become 0.5, 0.5, 1, 2.
    FITW(i) = FITW(i) / w * static_cast<float>(n);
    const float wi = FITW(i);
    const float p1 = FITX(i) - xMean;
    const float p2 = p1 * p1 - m2;
    const float p3 = p1 * p1 * p1 - m3;
    const float yd = FITY(i) - yMean;
    s11 += wi * p1 * p1;
    s1y += wi * p1 * yd;
    syy += wi * yd * yd;
    if (degree >= 2) {
      s12 += wi * p1 * p2;
      s22 += wi * p2 * p2;
      s2y += wi * p2 * yd;
    }
    if (degree == 3) {
      s13 += wi * p1 * p3;
      s23 += wi * p2 * p3;
      s33 += wi * p3 * p3;
      s3y += wi * p3 * yd;
    }
  }
  // The sums of an unused power are all 0, so a 1 on its diagonal keeps the determinant from
  // vanishing and makes its coefficient 0. For degree 1 the system reduces to b1 = s1y / s11.
  if (degree < 2) s22 = 1.0f;
  if (degree < 3) s33 = 1.0f;
  FITSXX = s11;

  const float d = s11 * (s22 * s33 - s23 * s23) - s12 * s12 * s33 + 2.0f * s12 * s13 * s23 - s22 * s13 * s13;
  if (d == 0.0f || !std::isfinite(d)) {
    FitResultsClear(b1, b2, err1, err2, variance);
    return false;
  }
  b1 = (s1y * (s22 * s33 - s23 * s23) - s12 * (s2y * s33 - s23 * s3y) + s13 * (s2y * s23 - s22 * s3y)) / d;
  b2 = (s11 * (s2y * s33 - s23 * s3y) - s1y * (s12 * s33 - s13 * s23) + s13 * (s12 * s3y - s13 * s2y)) / d;
  const float b3 = (s11 * (s22 * s3y - s23 * s2y) - s12 * (s12 * s3y - s13 * s2y) + s1y * (s12 * s23 - s13 * s22)) / d;
  FITB3 = b3;

  // The residual sum is expanded from the sums already held, without another pass over the points.
  // Rounding in single precision can push a near-perfect fit slightly below zero, hence the
  // absolute value.
  const float rss = syy + s11 * b1 * b1 + s22 * b2 * b2 + s33 * b3 * b3 +
                    2.0f * (b1 * b2 * s12 + b1 * b3 * s13 + b2 * b3 * s23 - b1 * s1y - b2 * s2y - b3 * s3y);
  variance = std::fabs(rss) / static_cast<float>(n - 3);
  if (inflate == 1) variance *= 3.0f;
  const float bracket = s11 * s22 + s12 * s12;
  err1 = std::sqrt(variance * s33 * s33 * s22 * bracket) / d;
  err2 = 4.0f * std::sqrt(variance * s33 * s33 * s11 * bracket) / d;
  // With degree 1 there is no quadratic term and s22 is only the placeholder 1.
  if (degree == 1) err2 = 0.0f;
  if (degree == 3) {
    err1 /= 6.0f;
    err2 /= 6.0f;
  }
  return true;
}

// Takes the centred d, whereas the two slope functions take x itself. The means and FITB3 come
// from the shared fit state, so evaluate before the next QUORBIN_RANGEFIT replaces them.
float QuorbinFitValue(float d, float b1, float b2) {
  return FITYMEAN + b1 * d + b2 * (d * d - FITX2MEAN) + FITB3 * (d * d * d - FITX3MEAN);
}

float QuorbinFitSlope(float x, float b1, float b2) {
  const float d = x - FITXMEAN;
  return b1 + 2.0f * b2 * d + 3.0f * FITB3 * d * d;
}

// Adds the two errors in quadrature. At x = FITXMEAN only e1 is left, and the cubic coefficient
// contributes no error.
float QuorbinFitSlopeErr(float x, float e1, float e2) {
  const float t = 2.0f * e2 * (x - FITXMEAN);
  return std::sqrt(e1 * e1 + t * t);
}

}  // namespace QUORBIN
