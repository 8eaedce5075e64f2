// The Quorbin range fit against an independent double-precision weighted
// least-squares solve, and its limits: exact polynomials, constant weights,
// degree 1, the n - 3 divisor, INFLATE and the refused ranges.
#include "core/analysis/quorbin_range_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/analysis/quorbin_data.h"

namespace QUORBIN {
namespace {

struct Reference {
  std::array<double, 4> coeff{};  // in powers of d = x - weighted mean
  double variance = 0.0;          // weighted RSS (weights normalised to sum n) / (n - 3)
};

// Weighted least squares on [1, d, d^2, d^3] by Gaussian elimination, in doubles.
Reference ReferenceFit(int first, int last, int degree, bool unit) {
  const int n = last - first + 1;
  const int k = degree + 1;
  double wsum = 0, xsum = 0;
  for (int i = first; i <= last; ++i) {
    const double w = unit ? 1.0 : FITWT(i);
    wsum += w;
    xsum += w * FITX(i);
  }
  const double mean = xsum / wsum;
  std::vector<std::vector<double>> a(k, std::vector<double>(k + 1, 0.0));
  for (int i = first; i <= last; ++i) {
    const double w = unit ? 1.0 : FITWT(i);
    const double d = FITX(i) - mean;
    std::array<double, 4> p{1.0, d, d * d, d * d * d};
    for (int r = 0; r < k; ++r) {
      for (int c = 0; c < k; ++c) a[r][c] += w * p[r] * p[c];
      a[r][k] += w * p[r] * FITY(i);
    }
  }
  for (int col = 0; col < k; ++col) {
    for (int r = col + 1; r < k; ++r) {
      const double f = a[r][col] / a[col][col];
      for (int c = col; c <= k; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Reference ref;
  for (int r = k - 1; r >= 0; --r) {
    double s = a[r][k];
    for (int c = r + 1; c < k; ++c) s -= a[r][c] * ref.coeff[c];
    ref.coeff[r] = s / a[r][r];
  }
  double rss = 0;
  for (int i = first; i <= last; ++i) {
    const double w = (unit ? 1.0 : FITWT(i)) / wsum * n;
    const double d = FITX(i) - mean;
    const double fit = ref.coeff[0] + ref.coeff[1] * d + ref.coeff[2] * d * d + ref.coeff[3] * d * d * d;
    rss += w * (FITY(i) - fit) * (FITY(i) - fit);
  }
  ref.variance = rss / (n - 3);
  return ref;
}

// Points 1..40: x = r^2/2 over a cell, y a smooth curve with a fixed ripple,
// weights varying by a factor of four.
void ProfileLoad(double ripple) {
  for (int i = 1; i <= 40; ++i) {
    const double r = 6.9 + 0.008 * i;
    FITX(i) = static_cast<float>(r * r / 2);
    FITY(i) = static_cast<float>(std::exp(0.8 * (FITX(i) - 23.8)) + ripple * std::sin(1.7 * i));
    FITWT(i) = static_cast<float>(1.0 + 3.0 * ((i * 7) % 11) / 10.0);
  }
}

TEST(QuorbinRangeFit, MatchesDoublePrecisionLeastSquares) {
  ProfileLoad(0.01);
  for (int degree = 1; degree <= 3; ++degree) {
    for (const bool unit : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "degree " << degree << (unit ? " unit" : " weighted"));
      float b1, b2, e1, e2, variance;
      ASSERT_TRUE(QUORBIN_RANGEFIT(5, 34, degree, unit ? 1 : 0, b1, b2, e1, e2, variance, 0));
      const Reference ref = ReferenceFit(5, 34, degree, unit);
      EXPECT_NEAR(b1, ref.coeff[1], 2e-3 * std::fabs(ref.coeff[1]));
      if (degree >= 2) {
        EXPECT_NEAR(b2, ref.coeff[2], 2e-2 * std::fabs(ref.coeff[2]) + 1e-3);
      }
      if (degree == 3) {
        EXPECT_NEAR(FITB3, ref.coeff[3], 5e-2 * std::fabs(ref.coeff[3]) + 1e-2);
      }
      EXPECT_NEAR(variance, ref.variance, 2e-2 * ref.variance);
      EXPECT_FLOAT_EQ(FITNPTS, 30.0f);
      float wsum = 0;
      for (int i = 5; i <= 34; ++i) wsum += FITW(i);
      EXPECT_NEAR(wsum, 30.0f, 1e-3);  // working weights normalised to the point count
    }
  }
}

TEST(QuorbinRangeFit, ExactPolynomialsLeaveNoResidual) {
  ProfileLoad(0.0);
  for (int degree = 1; degree <= 3; ++degree) {
    for (int i = 1; i <= 40; ++i) {
      const float d = FITX(i) - 24.0f;
      FITY(i) = 0.5f + 1.2f * d + (degree >= 2 ? 0.3f * d * d : 0.0f) + (degree == 3 ? -0.2f * d * d * d : 0.0f);
    }
    float b1, b2, e1, e2, variance;
    ASSERT_TRUE(QUORBIN_RANGEFIT(1, 40, degree, 0, b1, b2, e1, e2, variance, 0));
    // Single-precision rounding only: a ripple of 0.01 gives about 5e-5.
    EXPECT_LT(variance, 2e-6) << degree;
    EXPECT_LT(std::fabs(e1), 1e-2) << degree;
    EXPECT_LT(std::fabs(e2), 1e-2) << degree;
  }
}

TEST(QuorbinRangeFit, ConstantWeightsEqualUnitWeights) {
  ProfileLoad(0.01);
  for (int i = 1; i <= 40; ++i) FITWT(i) = 7.5f;
  float u[5], w[5];
  ASSERT_TRUE(QUORBIN_RANGEFIT(3, 30, 3, 1, u[0], u[1], u[2], u[3], u[4], 0));
  ASSERT_TRUE(QUORBIN_RANGEFIT(3, 30, 3, 0, w[0], w[1], w[2], w[3], w[4], 0));
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(u[k], w[k], 1e-5f * std::fabs(u[k]) + 1e-9f) << k;
}

TEST(QuorbinRangeFit, DegreeOneIsTheWeightedSlopeWithZerosAndTheNMinusThreeDivisor) {
  // Five points off a line: the residual sum of squares is divided by 2.
  const float y[] = {1.0f, 2.1f, 2.9f, 4.2f, 4.8f};
  for (int i = 1; i <= 5; ++i) FITX(i) = static_cast<float>(i), FITY(i) = y[i - 1];
  float b1, b2, e1, e2, variance;
  FITB3 = 9.0f;
  ASSERT_TRUE(QUORBIN_RANGEFIT(1, 5, 1, 1, b1, b2, e1, e2, variance, 0));
  // Ordinary least squares: slope 0.97, intercept 0.09, RSS 0.091.
  EXPECT_NEAR(b1, 0.97f, 1e-5f);
  EXPECT_EQ(b2, 0.0f);
  EXPECT_EQ(e2, 0.0f);
  EXPECT_EQ(FITB3, 0.0f);
  EXPECT_EQ(FITX3MEAN, 0.0f);
  EXPECT_NEAR(variance, 0.091f / 2.0f, 1e-5f);

  float inflated, e1i, e2i;
  ASSERT_TRUE(QUORBIN_RANGEFIT(1, 5, 1, 1, b1, b2, e1i, e2i, inflated, 1));
  EXPECT_NEAR(inflated, 3.0f * variance, 1e-6f);
  EXPECT_NEAR(e1i, std::sqrt(3.0f) * e1, 1e-6f);
  ASSERT_TRUE(QUORBIN_RANGEFIT(1, 5, 1, 1, b1, b2, e1i, e2i, inflated, 2));
  EXPECT_EQ(inflated, variance);
}

TEST(QuorbinRangeFit, RefusesTooFewPointsNoWeightAndSingularSystems) {
  ProfileLoad(0.01);
  float b1 = 1, b2 = 1, e1 = 1, e2 = 1, variance = 1;
  EXPECT_FALSE(QUORBIN_RANGEFIT(4, 6, 2, 1, b1, b2, e1, e2, variance, 0));
  EXPECT_EQ(b1, 0.0f);
  EXPECT_EQ(variance, 0.0f);
  for (int i = 10; i <= 20; ++i) FITWT(i) = 0.0f;
  EXPECT_FALSE(QUORBIN_RANGEFIT(10, 20, 2, 0, b1, b2, e1, e2, variance, 0));
  for (int i = 10; i <= 20; ++i) FITX(i) = 24.0f;  // all at one abscissa
  EXPECT_FALSE(QUORBIN_RANGEFIT(10, 20, 2, 1, b1, b2, e1, e2, variance, 0));
}

}  // namespace
}  // namespace QUORBIN
