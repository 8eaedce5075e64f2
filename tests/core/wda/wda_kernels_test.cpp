// The per-radius steps of the WDA against hand-computed values: the
// derivative, the plateau correction, the grid interpolation and the smoothing.
#include "core/wda/wda_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using namespace WDA_ANALYSIS;

class WdaKernels : public ::testing::Test {
 protected:
  void SetUp() override {
    flotation = false;
    for (int32_t i = 1; i <= 20; ++i) speedOfScan(i) = 1;
  }
  void TearDown() override { flotation = false; }
};

TEST_F(WdaKernels, DerivativeTwoAndThreePointsAndAStraightLine) {
  const double x2[] = {4, 1}, y2[] = {10, 1};
  double d2[2];
  DERIVATIVE2(2, x2, y2, d2);
  EXPECT_EQ(d2[0], 3.0);
  EXPECT_EQ(d2[1], 3.0);

  const double x3[] = {5, 3, 1}, y3[] = {7, 100, 1};
  double d3[3];
  DERIVATIVE2(3, x3, y3, d3);
  EXPECT_EQ(d3[0], (100.0 - 7) / (3 - 5));
  EXPECT_EQ(d3[1], (1.0 - 7) / (1 - 5));  // the point itself is not used
  EXPECT_EQ(d3[2], d3[1]);                // the last repeats the one before

  // Uneven abscissae on a line: every slope exact, ends included.
  const double x[] = {9, 7.5, 4, 3.25, 1};
  double y[5], d[5];
  for (int i = 0; i < 5; ++i) y[i] = -2.5 * x[i] + 4;
  DERIVATIVE2(5, x, y, d);
  for (double v : d) EXPECT_DOUBLE_EQ(v, -2.5);
}

TEST_F(WdaKernels, PlateauCorrectionOfTwoScans) {
  RadiusOfSpeed meniscus, base;
  meniscus(1) = 6.0;
  const double x[] = {3e-13, 1e-13}, r = 6.5;
  double y[] = {0.7, 0.2};
  WIDE_PLATEAU(2, 1, x, meniscus, base, r, &speedOfScan(1), y);
  const double P1 = 2 * (3e-13 - 1e-13) * 0.2;
  EXPECT_DOUBLE_EQ(y[0], 0.7 - 2 * P1 * std::log(r / 6.0) / 3e-13);
  EXPECT_EQ(y[1], 0.2);

  double unchanged[] = {0.7, 0.2};
  WIDE_PLATEAU(2, 0, x, meniscus, base, r, &speedOfScan(1), unchanged);
  EXPECT_EQ(unchanged[0], 0.7);
  WIDE_PLATEAU(2, 3, x, meniscus, base, 6.0, &speedOfScan(1), unchanged);  // r at the meniscus
  EXPECT_EQ(unchanged[0], 0.7);
}

TEST_F(WdaKernels, PlateauCorrectionIteratesFromTheEntryValues) {
  RadiusOfSpeed meniscus, base;
  meniscus(1) = 6.0;
  const double x[] = {4e-13, 2e-13, 1e-13}, y0[] = {0.5, 0.4, 0.3}, r = 6.6;
  const double L = std::log(r / 6.0);
  // By hand: two iterations, each P summed over the previous y.
  double y[3] = {y0[0], y0[1], y0[2]};
  for (int it = 0; it < 2; ++it) {
    const double P3 = (x[1] - x[2]) * y[2], P2 = P3 + (x[1] - x[2]) * y[2], P1 = P2 + (x[0] - x[1]) * y[1];
    y[0] = y0[0] - 2 * P1 * L / x[0];
    y[1] = y0[1] - 2 * P2 * L / x[1];
  }
  double got[] = {0.5, 0.4, 0.3};
  WIDE_PLATEAU(3, 2, x, meniscus, base, r, &speedOfScan(1), got);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(got[k], y[k]);
}

TEST_F(WdaKernels, PlateauCorrectionTakesTheReferenceOfEachScansSpeed) {
  RadiusOfSpeed meniscus, base;
  meniscus(1) = 6.0;
  meniscus(2) = 6.5;  // the second speed's meniscus equals r: its scans keep y0
  base(1) = 7.2;
  base(2) = 7.0;
  speedOfScan(2) = speedOfScan(3) = 2;
  const double x[] = {3e-13, 2e-13, 1e-13};
  double y[] = {0.5, 0.4, 0.3};
  WIDE_PLATEAU(3, 1, x, meniscus, base, 6.5, &speedOfScan(1), y);
  EXPECT_NE(y[0], 0.5);
  EXPECT_EQ(y[1], 0.4);

  // Flotation: the base of each speed, even with menisci set.
  flotation = true;
  double yf[] = {0.5, 0.4, 0.3};
  WIDE_PLATEAU(3, 1, x, meniscus, base, 7.0, &speedOfScan(1), yf);
  const double P1 = (x[1] - x[2]) * 0.3 * 2 + (x[0] - x[1]) * 0.4;
  EXPECT_DOUBLE_EQ(yf[0], 0.5 - 2 * P1 * std::log(7.0 / 7.2) / x[0]);
  EXPECT_EQ(yf[1], 0.4);  // r equals the second speed's base
}

// Four scans, lnS falling from -28 to -31, and a grid of m points.
struct InterpCase {
  std::vector<double> lnS{-28, -29, -30, -31};
  std::vector<double> yA{10, 20, 30, 40}, yB{1, 2, 3, 4};
  std::vector<double> outA, outB;
  int32_t first = 0, last = 0;
  SpeedGridRange range;
  void Run(const std::vector<double>& grid) {
    outA.assign(grid.size(), -7);
    outB.assign(grid.size(), -7);
    INTERP4(static_cast<int32_t>(lnS.size()), lnS.data(), yB.data(), yA.data(), static_cast<int32_t>(grid.size()),
            grid.data(), outB.data(), outA.data(), first, last, range);
  }
};

TEST_F(WdaKernels, InterpolationInsideTheSpanOnly) {
  InterpCase c;
  c.Run({-32, -30.5, -30, -28.25, -28, -27});
  EXPECT_EQ(c.outA[0], -7);  // below lnS(n): not written
  EXPECT_DOUBLE_EQ(c.outA[1], 35);
  EXPECT_DOUBLE_EQ(c.outB[1], 3.5);
  EXPECT_EQ(c.outA[2], 30);  // on scan 3: exactly its value
  EXPECT_EQ(c.outB[2], 3);
  EXPECT_DOUBLE_EQ(c.outA[3], 12.5);
  EXPECT_EQ(c.outA[4], 10);  // on scan 1
  EXPECT_EQ(c.outA[5], -7);  // above lnS(i0)
  EXPECT_EQ(c.first, 2);
  EXPECT_EQ(c.last, 5);
  EXPECT_EQ(c.range(1, 1), 2);
  EXPECT_EQ(c.range(2, 1), 5);
  EXPECT_EQ(c.range(1, 2), 9802);
  EXPECT_EQ(c.range(2, 2), 0);
}

TEST_F(WdaKernels, InterpolationWithoutGridPointsInTheSpan) {
  InterpCase c;
  c.Run({-40, -35, -20});
  EXPECT_EQ(c.first, 4);
  EXPECT_EQ(c.last, 3);
  for (double v : c.outA) EXPECT_EQ(v, -7);
  for (int32_t s = 1; s <= kMaxSpeeds; ++s) {
    EXPECT_EQ(c.range(1, s), 9802);
    EXPECT_EQ(c.range(2, s), 0);
  }
  // No usable scan at all: nothing is written either.
  c.lnS.assign(4, std::log(kNoSStar));
  c.Run({-69.1, -69.07, -30});
  EXPECT_GT(c.first, c.last);
  for (double v : c.outA) EXPECT_EQ(v, -7);
}

TEST_F(WdaKernels, LeadingMarkedScansAreSkippedLaterOnesAreOrdinary) {
  EXPECT_EQ(std::log(kNoSStar), kLogNoSStar);
  InterpCase c;
  c.lnS = {kLogNoSStar, -29, -30, kLogNoSStar};
  c.Run({-60, -29.5, -29, -28.5});
  EXPECT_EQ(c.outA[3], -7);  // above the first usable scan
  EXPECT_DOUBLE_EQ(c.outA[1], 25);
  EXPECT_EQ(c.outA[2], 20);
  // -60 lies between scan 3 (-30) and the marked scan 4, which counts as a point.
  const double d = (-60 - kLogNoSStar) / (-30 - kLogNoSStar);
  EXPECT_DOUBLE_EQ(c.outA[0], (1 - d) * 40 + d * 30);
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.last, 3);
}

TEST_F(WdaKernels, GridPointBetweenTwoSpeedsCountsForNeither) {
  speedOfScan(3) = speedOfScan(4) = 2;
  InterpCase c;
  c.Run({-30.5, -29.5, -28.5});
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.last, 3);
  EXPECT_EQ(c.range(1, 1), 3);
  EXPECT_EQ(c.range(2, 1), 3);
  EXPECT_EQ(c.range(1, 2), 1);
  EXPECT_EQ(c.range(2, 2), 1);
  EXPECT_DOUBLE_EQ(c.outA[1], 25);  // interpolated all the same
}

// y(1..n) inside a buffer whose neighbours are NaN: a read outside the curve
// would turn the result into NaN.
std::vector<double> Smoothed(std::vector<double> y, int32_t passes, int32_t width) {
  std::vector<double> buffer(y.size() + 4, std::numeric_limits<double>::quiet_NaN());
  std::copy(y.begin(), y.end(), buffer.begin() + 2);
  SMOOTH3(buffer.data() + 2, static_cast<int32_t>(y.size()), passes, width);
  return {buffer.begin() + 2, buffer.end() - 2};
}

TEST_F(WdaKernels, SmoothingWindows) {
  const std::vector<double> c{1, 4, 9, 16, 25, 36, 49};
  EXPECT_EQ(Smoothed(c, 1, 0), c);
  EXPECT_EQ(Smoothed(c, 3, 1), c);
  EXPECT_EQ(Smoothed(c, 0, 5), c);
  const std::vector<double> w5 = Smoothed(c, 1, 5);
  EXPECT_EQ(w5[0], 1);
  EXPECT_EQ(w5[6], 49);
  EXPECT_DOUBLE_EQ(w5[1], (1 + 4 + 9) / 3.0);
  EXPECT_DOUBLE_EQ(w5[5], (25 + 36 + 49) / 3.0);
  EXPECT_DOUBLE_EQ(w5[2], (1 + 4 + 9 + 16 + 25) / 5.0);
  EXPECT_DOUBLE_EQ(w5[4], (9 + 16 + 25 + 36 + 49) / 5.0);
  EXPECT_EQ(Smoothed(c, 1, 4), w5);  // an even width is raised to odd
  // Further passes smooth the previous result.
  const std::vector<double> twice = Smoothed(c, 2, 5);
  EXPECT_EQ(twice, Smoothed(w5, 1, 5));
  // More than three passes are all taken.
  EXPECT_EQ(Smoothed(c, 4, 3), Smoothed(Smoothed(c, 3, 3), 1, 3));
}

TEST_F(WdaKernels, SmoothingKeepsConstantsAndLines) {
  std::vector<double> line(40), flat(40, 2.5);
  std::iota(line.begin(), line.end(), -3.0);
  for (int32_t width : {3, 8, 21}) {
    for (double v : Smoothed(flat, 3, width)) EXPECT_DOUBLE_EQ(v, 2.5);
    const std::vector<double> s = Smoothed(line, 3, width);
    for (size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(s[i], line[i], 1e-12);
  }
}

TEST_F(WdaKernels, WindowLongerThanTheCurveStaysInside) {
  const std::vector<double> c{3, 1, 4, 1, 5, 9};
  // 21 points on 6: the widest odd window that fits is 5.
  const std::vector<double> s = Smoothed(c, 2, 21);
  EXPECT_EQ(s, Smoothed(c, 2, 5));
  for (double v : s) EXPECT_FALSE(std::isnan(v));
  EXPECT_EQ(Smoothed({7.0}, 3, 9), std::vector<double>{7.0});
  EXPECT_EQ(Smoothed({7.0, 8.0}, 1, 9), (std::vector<double>{7.0, 8.0}));
}

}  // namespace
