// Peak areas against integrals known without the code: constants, a
// Gaussian in ln s*, and ranges that hold fewer than two grid points.
#include "core/dcdt/peak_area.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/dcdt/dcdt_arrays.h"

namespace {

class PeakArea : public ::testing::Test {
 protected:
  void TearDown() override {
    DCDT::sStarDcdtGrid.deallocate();
    DCDT::gHat.deallocate();
    DCDT::sStarLogGrid.deallocate();
    DCDT::sStarGrid_x_gHatGridAvg.deallocate();
  }
};

// dc/dt: gHat of slot 1 of wavelength 2 is 2 on s* = 1..10 S; slot 1 of
// wavelength 1 is 5.
void DcdtConstantFill() {
  ASSERT_EQ(DCDT::sStarDcdtGrid.allocate(10), 0);
  ASSERT_EQ(DCDT::gHat.allocate(10, 1, 2), 0);
  for (int i = 1; i <= 10; ++i) {
    DCDT::sStarDcdtGrid(i) = i * 1e-13;
    DCDT::gHat(i, 1, 1) = 5.0;
    DCDT::gHat(i, 1, 2) = 2.0;
  }
}

TEST_F(PeakArea, DcdtConstantBetweenGridPoints) {
  DcdtConstantFill();
  const struct {
    double from, to, area;
  } cases[] = {
      {2e-13, 5e-13, 2.0 * 3e-13},      // grid points at both ends
      {1.5e-13, 5.5e-13, 2.0 * 3e-13},  // 2..5 S found inside
      {2.3e-13, 2.7e-13, 0.0},          // between two points
      {1.9e-13, 2.1e-13, 0.0},          // one point
      {20e-13, 30e-13, 0.0},            // above the grid
      {-5e-13, 0.5e-13, 0.0},           // below it
  };
  for (const auto& c : cases) EXPECT_NEAR(DCDT_PEAKAREA(0, 1, 0, c.from, c.to, 0), c.area, 1e-25) << c.from;
  EXPECT_NEAR(DCDT_PEAKAREA(0, 0, 0, 2e-13, 5e-13, 0), 15e-13, 1e-25);
  EXPECT_EQ(DCDT_PEAKAREA(0, 2, 0, 2e-13, 5e-13, 0), 0.0);  // no such wavelength
  EXPECT_EQ(DCDT_PEAKAREA(0, 0, 1, 2e-13, 5e-13, 0), 0.0);  // no such slot
}

TEST_F(PeakArea, UnfilledArraysGiveZero) {
  EXPECT_EQ(DCDT_PEAKAREA(0, 0, 0, 1e-13, 5e-13, 0), 0.0);
  EXPECT_EQ(DCDT_PEAKAREA(1, 0, 0, 0.0, 1.0, 1), 0.0);
}

// WDA: s* gHat over ln s* is a Gaussian of width sigma around 10 S, so the
// area, the integral of gHat over s*, is sigma sqrt(2 pi).
TEST_F(PeakArea, WdaGaussianInLnSBothLogBases) {
  const int n = 2001;
  const double u0 = std::log(1e-12), sigma = 0.3, lo = std::log(1e-14), hi = std::log(1e-10);
  ASSERT_EQ(DCDT::sStarLogGrid.allocate(n), 0);
  ASSERT_EQ(DCDT::sStarGrid_x_gHatGridAvg.allocate(n, 1), 0);
  for (int i = 1; i <= n; ++i) {
    const double u = lo + (hi - lo) * (i - 1) / (n - 1);
    DCDT::sStarLogGrid(i) = u;
    DCDT::sStarGrid_x_gHatGridAvg(i, 1) = std::exp(-(u - u0) * (u - u0) / (2 * sigma * sigma));
  }
  const double exact = sigma * std::sqrt(2 * M_PI);
  // Trapezoid error of a Gaussian on this grid is far below 1e-9.
  EXPECT_NEAR(DCDT_PEAKAREA(1, 0, 0, -0.5, 2.5, 1), exact, 1e-9);          // log10 S: 0.3 S .. 300 S
  EXPECT_NEAR(DCDT_PEAKAREA(1, 0, 0, std::log(0.3), std::log(300.0), 0), exact, 1e-9);  // ln S
  // Half the peak: from the centre (1 in log10 S, ln 10 in ln S) upwards.
  EXPECT_NEAR(DCDT_PEAKAREA(1, 0, 0, 1.0, 3.0, 1), exact / 2, 2e-3);
  EXPECT_NEAR(DCDT_PEAKAREA(1, 0, 0, std::log(10.0), std::log(1000.0), 0), exact / 2, 2e-3);
  EXPECT_EQ(DCDT_PEAKAREA(1, 0, 0, 5.0, 6.0, 1), 0.0);    // above the grid
  EXPECT_EQ(DCDT_PEAKAREA(1, 1, 0, -0.5, 2.5, 1), 0.0);   // no such wavelength
}

}  // namespace
