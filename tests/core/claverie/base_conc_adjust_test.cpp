// The base-region adjustment: unchanged values with every switch off, the
// limits, the smoothing filter, the exponential fit and the clamps.
#include "core/claverie/base_conc_adjust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

using namespace BASECONCADJUSTMODULE;

// Gives each test a 500-point world with the adjustment switches off. The world's constructor does
// not touch the filter weights or the smoothing width, so the fixture sets them itself: equal
// weights, which make the filter a plain average, and a width of -1, which smooths nothing.
class BaseAdjust : public ::testing::Test {
 protected:
  BaseAdjust()
      : world_([] {
          ClaverieRunSpec p;
          p.points = 500;
          return p;
        }()) {
    for (int32_t j = -10; j <= 10; ++j) BASEADJFILTER(j) = 1;
    BASEADJSMOOTHPTS(1) = -1;
  }

  std::vector<double> adjust(const std::vector<double>& before) {
    // Prefilled with -7 so that an element the adjustment fails to write shows up in the
    // comparison.
    std::vector<double> after(before.size(), -7.0);
    BASECONCADJUST(1, before.data(), after.data(), 1, static_cast<int32_t>(before.size()), 0.0);
    return after;
  }

  ClaverieWorld world_;
};

TEST_F(BaseAdjust, EverySwitchOffLeavesTheValuesBitForBit) {
  const std::vector<double> before{1.0 / 3.0, -0.0, NAN, 1e300, 2.5};
  const std::vector<double> after = adjust(before);
  // Compared as bytes, because NaN is unequal to itself and -0.0 equals 0.0 under ==.
  EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(double)), 0);
}

// The fraction is cut down, not rounded: 0.05 · 500 gives 25, and 24.9 gives 24. With BASEADJLASTN
// set the fraction is ignored and the given number is held between 0 and the grid size.
TEST_F(BaseAdjust, CountIsAFractionOfTheGridOrTheLastNClampedToIt) {
  BASEADJFRACTION(1) = 0.05;
  EXPECT_EQ(BaseAdjustCount(1, 500), 25);
  BASEADJFRACTION(1) = 24.9 / 500.0;
  EXPECT_EQ(BaseAdjustCount(1, 500), 24);
  BASEADJLASTN(1) = 1;
  NBASEADJPOINTS = 7;
  EXPECT_EQ(BaseAdjustCount(1, 500), 7);
  NBASEADJPOINTS = 900;
  EXPECT_EQ(BaseAdjustCount(1, 500), 500);
  NBASEADJPOINTS = -3;
  EXPECT_EQ(BaseAdjustCount(1, 500), 0);
}

// With an upper limit of 1 and a lower one of 2, the value 3 first becomes 1 and then 2, so all
// three values end at the lower limit. NaN is replaced by the upper limit.
TEST_F(BaseAdjust, LimitsApplyUpperFirstAndALowerAboveTheUpperWins) {
  BASEADJUSEMAX(1) = 1;
  BASEADJMAXCONC(1) = 1.0;
  EXPECT_EQ(adjust({0.5, 1.5, NAN}), (std::vector<double>{0.5, 1.0, 1.0}));
  BASEADJUSEMIN(1) = 1;
  BASEADJMINCONC(1) = 2.0;
  EXPECT_EQ(adjust({0.5, 1.5, 3.0}), (std::vector<double>{2.0, 2.0, 2.0}));
  // The polynomial switch restores the unlimited values.
  BASEADJFITPOLY(1) = 1;
  EXPECT_EQ(adjust({0.5, 1.5, 3.0}), (std::vector<double>{0.5, 1.5, 3.0}));
}

// Neighbours missing at an end are replaced by the end value: the first point averages 1, 1, 1, 2,
// 4 to 1.8. Width 4 gives the same result as 5, with two neighbours on each side.
TEST_F(BaseAdjust, FivePointSmoothingIsAMovingAverageWithHeldEnds) {
  BASEADJSMOOTH(1) = 1;
  const std::vector<double> q{1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0};
  for (int32_t width : {5, 4}) {
    BASEADJSMOOTHPTS(1) = width;
    const std::vector<double> w = adjust(q);
    EXPECT_DOUBLE_EQ(w[0], (3 * 1.0 + 2.0 + 4.0) / 5.0);
    EXPECT_DOUBLE_EQ(w[3], (2.0 + 4.0 + 8.0 + 16.0 + 32.0) / 5.0);
    EXPECT_DOUBLE_EQ(w[6], (16.0 + 32.0 + 3 * 64.0) / 5.0);
  }
  for (int32_t width : {-1, 0, 1}) {
    BASEADJSMOOTHPTS(1) = width;
    EXPECT_EQ(adjust(q), q);
  }
  // A width beyond the points is limited: 3 points allow one neighbour each side.
  BASEADJSMOOTHPTS(1) = 21;
  const std::vector<double> w = adjust({3.0, 6.0, 9.0});
  EXPECT_DOUBLE_EQ(w[1], 6.0);
  // With one neighbour on each side the first point averages 3, 3 and 6.
  EXPECT_DOUBLE_EQ(w[0], 4.0);
}

TEST_F(BaseAdjust, ExponentialFitRecoversAnExactExponential) {
  BASEADJFITEXP(1) = 1;
  const int32_t n = 25, N = CLAVERIEINFO::NRADII;
  const double a = 0.4, b = 1.3, c = 35.0;
  std::vector<double> before(n);
  // The values belong to the last n grid points, so x is measured from point N - n + 1 = 476,
  // where the profile equals a + b = 1.7.
  const double r1 = OBJECTIVE::SIMRADIUS(N - n + 1, 1, 1);
  for (int32_t i = 1; i <= n; ++i) {
    const double x = OBJECTIVE::SIMRADIUS(N - n + i, 1, 1) - r1;
    before[static_cast<size_t>(i) - 1] = a + b * std::exp(c * x * x);
  }
  const std::vector<double> after = adjust(before);
  // The running integral is a trapezoid sum: agreement to its error.
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)], 1e-4);
}

// Four equal values or a single point do not determine an exponential, and the input must then
// come back unchanged.
TEST_F(BaseAdjust, AnUnsolvableFitLeavesTheValues) {
  BASEADJFITEXP(1) = 1;
  EXPECT_EQ(adjust({2.0, 2.0, 2.0, 2.0}), (std::vector<double>{2.0, 2.0, 2.0, 2.0}));
  EXPECT_EQ(adjust({5.0}), (std::vector<double>{5.0}));
}

}  // namespace
}  // namespace brunvel::testing
