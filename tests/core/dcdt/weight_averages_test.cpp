#include "core/dcdt/weight_averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/dcdt/dcdt_arrays.h"

namespace {

TEST(WeightAverages, MomentsOfATwoPointCurve) {
  // s = (1, 2), y = (1, 1): M0 = 3/4, M1 = 1, M2 = 3/2, M3 = 5/2, M4 = 9/2.
  const double s[2] = {1, 2}, y[2] = {1, 1}, sd[2] = {0, 0};
  DCDT::WeightAverageRecord r;
  WTAVG_MOMENTS(y, sd, s, 1, 2, r);
  EXPECT_DOUBLE_EQ(r.sn, 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(r.sw, 1.5);
  EXPECT_DOUBLE_EQ(r.sz, 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(r.szPlus1, 1.8);
  EXPECT_DOUBLE_EQ(r.area, 1.0);
  EXPECT_EQ(r.snError, 0);
  EXPECT_EQ(r.swError, 0);
  EXPECT_EQ(r.szError, 0);
  EXPECT_EQ(r.szPlus1Error, 0);
}

TEST(WeightAverages, SubRangeOfAFlotationGridAndPropagatedErrors) {
  // y constant 2 on s = -4..-1 (grid step 1, range points 2..3 = -3, -2): the
  // area is 2, Sw the midpoint -2.5. With sigma 0.1 at both points the
  // trapezoid weights are 0.5 s^e each, so V1 = 2 (0.5)^2 0.01 and
  // V2 = (0.25 * 9 + 0.25 * 4) 0.01; the error is a magnitude, never negative.
  const double s[4] = {-4, -3, -2, -1}, y[4] = {5, 2, 2, 7}, sd[4] = {9, 0.1, 0.1, 9};
  DCDT::WeightAverageRecord r;
  WTAVG_MOMENTS(y, sd, s, 2, 3, r);
  EXPECT_DOUBLE_EQ(r.area, 2.0);
  EXPECT_DOUBLE_EQ(r.sw, -2.5);
  const double m1 = 2.0, m2 = 0.5 * (-3 * 2 + -2 * 2);  // -5
  const double v1 = 2 * 0.25 * 0.01, v2 = (0.25 * 9 + 0.25 * 4) * 0.01;
  EXPECT_NEAR(r.swError, std::fabs(m2 / m1) * std::sqrt(v2 / (m2 * m2) + v1 / (m1 * m1)), 1e-15);
}

TEST(WeightAverages, AGaussianPeakGivesItsCentreAsNumberAndWeightAverage) {
  // A narrow peak centred at s0 = 5e-13 s: every average lies at s0 within the
  // relative width squared, and the area is the peak's integral.
  const double s0 = 5e-13, width = 0.05e-13;
  std::vector<double> s(2001), y(2001), sd(2001, 0.0);
  for (size_t j = 0; j < s.size(); ++j) {
    s[j] = 4e-13 + static_cast<double>(j) * 1e-16;
    y[j] = 3.0 * std::exp(-0.5 * std::pow((s[j] - s0) / width, 2));
  }
  DCDT::WeightAverageRecord r;
  WTAVG_MOMENTS(y.data(), sd.data(), s.data(), 1, 2001, r);  // beyond the former 2000-point limit
  EXPECT_NEAR(r.area, 3.0 * width * std::sqrt(2 * M_PI), 1e-6 * r.area);
  for (double average : {r.sn, r.sw, r.sz, r.szPlus1}) EXPECT_NEAR(average / s0, 1.0, 1e-3);
  EXPECT_LT(r.sn, r.sw);
  EXPECT_LT(r.sw, r.sz);
}

TEST(WeightAverages, ARangeOfOnePointGivesNoValues) {
  const double s[2] = {1, 2}, y[2] = {1, 1}, sd[2] = {0, 0};
  DCDT::WeightAverageRecord r;
  WTAVG_MOMENTS(y, sd, s, 2, 2, r);
  EXPECT_EQ(r.sn, NO_VALUE);
  EXPECT_EQ(r.sz, NO_VALUE);
  EXPECT_EQ(r.area, NO_VALUE);
}

// A range with no distribution for an average gives that average no value
// (and no error) instead of 0/0: a zero curve has no average at all, and a
// range that takes in s* = 0 has no number average (M0 holds 1/s there),
// while M2 / M1 stays: on s = (0, 1, 2), y = 1, Sw = 2 / 2 = 1.
TEST(WeightAverages, ARangeWithoutDistributionGivesNoValueForTheAveragesItCannotHave) {
  struct Case {
    const char* name;
    std::vector<double> s, y;
    bool snNone, swNone;
    double sw, area;
  };
  const Case cases[] = {
      {"zero curve", {1, 2, 3}, {0, 0, 0}, true, true, 0, 0},
      {"s* = 0 in the range", {0, 1, 2}, {1, 1, 1}, true, false, 1.0, 2.0},
  };
  for (const Case& c : cases) {
    const std::vector<double> sd(c.s.size(), 0.1);
    DCDT::WeightAverageRecord r;
    WTAVG_MOMENTS(c.y.data(), sd.data(), c.s.data(), 1, static_cast<int32_t>(c.s.size()), r);
    EXPECT_EQ(r.sn == NO_VALUE, c.snNone) << c.name;
    EXPECT_EQ(r.snError == NO_VALUE, c.snNone) << c.name;
    EXPECT_EQ(r.sw == NO_VALUE, c.swNone) << c.name;
    if (!c.swNone) EXPECT_DOUBLE_EQ(r.sw, c.sw) << c.name;
    EXPECT_DOUBLE_EQ(r.area, c.area) << c.name;
    for (double v : {r.sn, r.sw, r.sz, r.szPlus1, r.snError, r.swError, r.szError, r.szPlus1Error})
      EXPECT_TRUE(std::isfinite(v)) << c.name;
  }
}

class WeightAveragesOfTheAnalysis : public ::testing::Test {
 protected:
  void TearDown() override { DcdtArraysFree(); }
};

TEST_F(WeightAveragesOfTheAnalysis, EachWavelengthUsesItsOwnCurves) {
  // Grid s = 1..4; wavelength w holds gHat = w and g = 10 w everywhere. Over
  // points 2..3 (first 1, count 2) the area is the constant and Sw = 2.5.
  ASSERT_EQ(DcdtAllocate(4, 1, 2), 0);
  ASSERT_EQ(GHatGAllocate(4, 1, 2), 0);
  ASSERT_EQ(DcdtAvgAllocate(4, 2), 0);
  for (int32_t i = 1; i <= 4; ++i) {
    DCDT::sStarDcdtGrid(i) = i;
    for (int32_t w = 1; w <= 2; ++w) {
      DCDT::gHat(i, 1, w) = w;
      DCDT::g(i, 1, w) = 10.0 * w;
    }
  }
  DCDT::WeightAverageRecord ghat, g;
  DCDT_WEIGHTAVERAGES(0, 2, 1, 2, ghat, g);
  EXPECT_DOUBLE_EQ(ghat.area, 2.0);
  EXPECT_DOUBLE_EQ(g.area, 20.0);
  EXPECT_DOUBLE_EQ(g.sw, 2.5);
  EXPECT_EQ(g.swError, 0.0);

  // Ranges that leave the grid or hold one point, and an absent wavelength.
  struct Case {
    int32_t wavelength, first, count;
  };
  for (const Case c : {Case{1, 3, 2}, Case{1, 0, 1}, Case{3, 0, 2}, Case{0, 0, 2}, Case{1, -1, 3}}) {
    DCDT_WEIGHTAVERAGES(0, c.wavelength, c.first, c.count, ghat, g);
    EXPECT_EQ(ghat.sn, NO_VALUE) << c.wavelength << " " << c.first << " " << c.count;
    EXPECT_EQ(g.sz, NO_VALUE);
  }
}

TEST_F(WeightAveragesOfTheAnalysis, WdaModeReadsTheScreensBuffersOnTheWdaGrid) {
  ASSERT_EQ(SStarGridAllocate(1001, 1, 1), 0);
  for (int32_t i = 1; i <= 1001; ++i) DCDT::sStarGrid(i) = i;
  DCDT::wtAvgGHat(5) = DCDT::wtAvgGHat(6) = 1.0;
  DCDT::wtAvgG(5) = DCDT::wtAvgG(6) = 3.0;
  DCDT::wtAvgSdGHat(5) = DCDT::wtAvgSdGHat(6) = 0.0;
  DCDT::wtAvgSdG(5) = DCDT::wtAvgSdG(6) = 0.0;
  DCDT::WeightAverageRecord ghat, g;
  DCDT_WEIGHTAVERAGES(1, 1, 4, 2, ghat, g);
  EXPECT_DOUBLE_EQ(ghat.area, 1.0);
  EXPECT_DOUBLE_EQ(g.area, 3.0);
  EXPECT_DOUBLE_EQ(ghat.sw, 5.5);
  DCDT_WEIGHTAVERAGES(1, 1, 1000, 2, ghat, g);  // beyond the grid
  EXPECT_EQ(g.sz, NO_VALUE);
}

}  // namespace
