// Averages over chosen radial points with standard deviations of the mean,
// and integrals over the grid points of an s* range.
#include "core/wda/wda_averages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/dcdt/dcdt_arrays.h"
#include "core/wda/wda_settings.h"

namespace {

using namespace WDA_ANALYSIS;

constexpr int32_t kGrid = 10, kRadial = 4;

// Four radial points on a ten-point grid, one wavelength; each curve of
// radial point j holds base + j at every grid point (the unsmoothed ones 10 x that).
class WdaAverages : public ::testing::Test {
 protected:
  void SetUp() override {
    DCDT::nRadialPoints = kRadial;
    ASSERT_EQ(SStarGridAllocate(kGrid, kRadial, 1), 0);
    ASSERT_EQ(GGridUAllocate(kRadial, 1), 0);
    ASSERT_EQ(SStarGridXGGridAllocate(kGrid, kRadial, 1), 0);
    ASSERT_EQ(SStarGridXGGridUAllocate(kRadial, 1), 0);
    for (int32_t j = 1; j <= kRadial; ++j) {
      Fill(j, j);
      iGrid0(j) = 1;
      iGrid1(j) = kGrid;
    }
    wdaRadiusSelected = {};
    wdaSemUnsmoothed = false;
    count.fill(-5);
    for (auto& a : out) a.fill(123);
  }
  void TearDown() override {
    DcdtArraysFree();
    wdaRadiusSelected = {};
    wdaSemUnsmoothed = true;
  }
  // Sets the four curves of radial point j to v + 0, v + 100, v + 200, v + 300.
  static void Fill(int32_t j, double v) {
    for (int32_t i = 1; i <= kGrid; ++i) {
      DCDT::gHatGrid(i, j, 1) = v;
      DCDT::gGrid(i, j, 1) = v + 100;
      DCDT::sStarGrid_x_gHatGrid(i, j, 1) = v + 200;
      DCDT::sStarGrid_x_gGrid(i, j, 1) = v + 300;
      DCDT::gHatGridU(i, j, 1) = 10 * v;
      DCDT::gGridU(i, j, 1) = 10 * v + 100;
      DCDT::sStarGrid_x_gHatGridU(i, j, 1) = 10 * v + 200;
      DCDT::sStarGrid_x_gGridU(i, j, 1) = 10 * v + 300;
    }
  }
  void Average() {
    WDA_AVERAGEOVERRADII(1, count.data(), out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data(),
                         out[5].data(), out[6].data(), out[7].data(), first, last);
  }
  std::array<int32_t, kMaxGridPoints> count;
  std::array<std::array<double, kMaxGridPoints>, 8> out;  // four means, then four sem
  int32_t first = 0, last = 0;
};

TEST_F(WdaAverages, OneRadialPointGivesItsValuesAndNoSem) {
  wdaRadiusSelected(2) = 1;
  iGrid0(2) = 3;
  iGrid1(2) = 6;
  Average();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 6);
  for (int32_t i = 3; i <= 6; ++i) {
    EXPECT_EQ(count[i - 1], 1);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(out[c][i - 1], 2 + 100 * c);
      EXPECT_EQ(out[4 + c][i - 1], -1);
    }
  }
  EXPECT_EQ(count[1], 0);
  EXPECT_EQ(out[0][1], 123);  // outside first..last nothing is written
  EXPECT_EQ(out[4][6], 123);
}

TEST_F(WdaAverages, TwoRadialPointsMeanAndStandardDeviationOfTheMean) {
  wdaRadiusSelected(1) = wdaRadiusSelected(3) = 1;
  Average();
  for (int32_t i = 1; i <= kGrid; ++i) {
    EXPECT_EQ(count[i - 1], 2);
    EXPECT_EQ(out[0][i - 1], 2);  // values 1 and 3
    EXPECT_EQ(out[4][i - 1], 1);  // sqrt((10 - 16/2) / 2)
    EXPECT_EQ(out[1][i - 1], 102);
    EXPECT_EQ(out[5][i - 1], 1);
  }
}

TEST_F(WdaAverages, NoRadialPointChosen) {
  Average();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  for (int32_t i = 0; i < kMaxGridPoints; ++i) EXPECT_EQ(count[i], 0);
  EXPECT_EQ(out[0][0], 123);
  EXPECT_EQ(out[4][0], 123);
}

TEST_F(WdaAverages, AnEmptyRangeWidensTheResultsButAddsNothing) {
  wdaRadiusSelected(1) = wdaRadiusSelected(4) = 1;
  iGrid0(1) = 5;
  iGrid1(1) = 8;
  iGrid0(4) = 2;  // filled nothing, but reaches down to 2
  iGrid1(4) = 1;
  Average();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(count[2], 0);
  EXPECT_EQ(out[0][2], 123);  // covered by nobody: old mean kept, sem -1
  EXPECT_EQ(out[4][2], -1);
  EXPECT_EQ(out[0][5], 1);
  EXPECT_EQ(out[4][5], -1);
}

TEST_F(WdaAverages, UnsmoothedCurvesGiveTheSemOnly) {
  wdaRadiusSelected(1) = wdaRadiusSelected(3) = 1;
  wdaSemUnsmoothed = true;
  Average();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, kGrid);
  EXPECT_EQ(out[0][4], 2);   // means of the smoothed curves
  EXPECT_EQ(out[4][4], 10);  // sem of 10 and 30
  EXPECT_EQ(out[7][4], 10);
}

TEST_F(WdaAverages, RoundingNeverMakesTheSemNaN) {
  // Three equal values whose one-pass variance rounds below zero.
  const double v = 0.1;
  for (int32_t j = 1; j <= 3; ++j) {
    Fill(j, v);
    wdaRadiusSelected(j) = 1;
  }
  double sum = 0, sumSq = 0;
  for (int k = 0; k < 3; ++k) {
    sum += v;
    sumSq += v * v;
  }
  ASSERT_LT(sumSq - sum * sum / 3, 0.0) << "the case must exercise a negative rounded variance";
  Average();
  EXPECT_EQ(out[4][0], 0.0);
}

TEST(WdaGridIndex, IntegralsOverTheGridPointsInARange) {
  const double grid[] = {1, 2, 3, 4, 5, 6}, p[] = {1, 1, 1, 1, 1, 1}, q[] = {0, 2, 4, 6, 8, 10};
  double result[2] = {-1, -1};
  WDA_GRIDINDEX(2.0, 5.5, grid, p, q, 6, 1, result);  // points 2..5
  EXPECT_DOUBLE_EQ(result[0], 15);                    // q = 2x - 2 from 2 to 5
  EXPECT_DOUBLE_EQ(result[1], 3);
  WDA_GRIDINDEX(3.0, 3.0, grid, p, q, 6, 1, result);
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(result[1], 0);
  WDA_GRIDINDEX(3.2, 3.8, grid, p, q, 6, 1, result);  // between two points
  EXPECT_EQ(result[0], 0);
  WDA_GRIDINDEX(2.5, 3.5, grid, p, q, 6, 1, result);  // one point
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(result[1], 0);
  // The window iLo..iHi limits the search.
  WDA_GRIDINDEX(0.0, 10.0, grid, p, q, 4, 3, result);
  EXPECT_DOUBLE_EQ(result[1], 1);
}

}  // namespace
