/*
 * Checks linear interpolation of two tabulated columns onto a new grid, in double and single
 * precision. Outside the data the first output takes the caller's fill value, while the second
 * takes a fixed 1e-10.
 */
#include "core/data/numerics/grid_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GridInterpolation, LinearDataIsReproducedAndOutsidePointsTakeTheFill) {
  // y1 = 2x + 1, y2 = -x on x = 1, 2, 4; the new grid straddles both ends and
  // hits the abscissas 2 and 4 exactly.
  const std::vector<double> x{1, 2, 4}, y1{3, 5, 9}, y2{-1, -2, -4};
  const std::vector<double> z{0.5, 1.0, 1.25, 2.0, 3.0, 4.0, 4.5};
  std::vector<double> u1(z.size()), u2(z.size());
  INTERPPAIR_R8(3, x.data(), y1.data(), y2.data(), 7, z.data(), u1.data(), u2.data(), -7.0);
  // At z = 1.25, a quarter of the way from 1 to 2, the first column gives 3 + 0.25 · 2 = 3.5.
  const std::vector<double> w1{-7, 3, 3.5, 5, 7, 9, -7}, w2{1e-10, -1, -1.25, -2, -3, -4, 1e-10};
  for (size_t j = 0; j < z.size(); ++j) {
    EXPECT_DOUBLE_EQ(u1[j], w1[j]) << "j=" << j;
    EXPECT_DOUBLE_EQ(u2[j], w2[j]) << "j=" << j;
  }
}

TEST(GridInterpolation, EmptyDataGivesFillAndEmptyGridWritesNothing) {
  const double z[2] = {1, 2};
  double u1[2] = {5, 5}, u2[2] = {5, 5};
  INTERPPAIR_R8(0, nullptr, nullptr, nullptr, 2, z, u1, u2, 0.25);
  EXPECT_EQ(u1[0], 0.25);
  EXPECT_EQ(u1[1], 0.25);
  EXPECT_EQ(u2[1], 1e-10);

  const double x[2] = {1, 2}, y[2] = {1, 2};
  // The preset 9 would reveal any write made for an empty grid.
  double v1[1] = {9}, v2[1] = {9};
  INTERPPAIR_R8(2, x, y, y, 0, z, v1, v2, 0.0);
  EXPECT_EQ(v1[0], 9);
  EXPECT_EQ(v2[0], 9);
}

TEST(GridInterpolation, SinglePrecisionRoutineInterpolatesOnADoubleGrid) {
  const float x[3] = {6.0f, 6.5f, 7.0f}, y1[3] = {0.1f, 0.6f, 1.1f}, y2[3] = {1, 1, 1};
  // 6.25 lies midway between 6.0 and 6.5, so 0.35 is the mean of 0.1 and 0.6.
  const double z[4] = {5.9, 6.0, 6.25, 7.1};
  float u1[4], u2[4];
  INTERPPAIR_R4(3, x, y1, y2, 4, z, u1, u2, 0.0f);
  EXPECT_EQ(u1[0], 0.0f);
  EXPECT_EQ(u2[0], 1e-10f);
  EXPECT_EQ(u1[1], 0.1f);  // exact hit
  EXPECT_NEAR(u1[2], 0.35f, 1e-6f);
  EXPECT_EQ(u2[2], 1.0f);
  EXPECT_EQ(u1[3], 0.0f);
}

}  // namespace
