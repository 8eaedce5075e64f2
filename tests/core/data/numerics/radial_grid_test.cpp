// Radial grid of a run: the worked settings, refused settings, and the last
// point on the base for random valid settings.
#include "core/data/numerics/radial_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The -7 presets mark entries the builder has not written. There is room for three regions: one
// step each, and one boundary more than regions.
struct Grid {
  int32_t status = -1;
  int32_t boundaries[4] = {-7, -7, -7, -7};
  double steps[3] = {-7, -7, -7};
};

// The region count is taken from fractions, so densities needs at least as many entries. A fourth
// region may be passed only where the settings are refused, since the result arrays hold three.
Grid Build(double meniscus, double base, int32_t points, std::vector<double> fractions,
           std::vector<int32_t> densities) {
  Grid grid;
  RADIALGRID_BUILD(meniscus, base, points, static_cast<int32_t>(fractions.size()), fractions.data(), densities.data(),
                   grid.boundaries, grid.steps, grid.status);
  return grid;
}

std::vector<int32_t> Boundaries(const Grid& grid, int regions) {
  return std::vector<int32_t>(grid.boundaries, grid.boundaries + regions + 1);
}

TEST(RadialGrid, WorkedSettings) {
  const Grid one = Build(6.0, 7.2, 1001, {1.0}, {1});
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(Boundaries(one, 1), (std::vector<int32_t>{1, 1001}));
  EXPECT_DOUBLE_EQ(one.steps[0], 0.0012);

  // The weighted length is 0.9·1 + 0.1·5 = 1.4. Region 1 gets 1001 · 0.9 / 1.4 = 643.5, cut to 643
  // spacings, so its boundary index is 1 + 643 = 644. The last region takes the 357 that remain.
  const Grid two = Build(6.0, 7.2, 1001, {0.9, 0.1}, {1, 5});
  ASSERT_EQ(two.status, 0);
  EXPECT_EQ(Boundaries(two, 2), (std::vector<int32_t>{1, 644, 1001}));
  // The boundary (1 - 0.9) 6.0 + 7.2 · 0.9 = 7.08 splits the distance 1.08 / 0.12.
  const double boundary = (1.0 - 0.9) * 6.0 + 7.2 * 0.9;
  EXPECT_DOUBLE_EQ(boundary, 7.08);
  // Exact equality works because the boundary is computed here with a matching order of
  // operations; rearranging the expression could change the last bit.
  EXPECT_EQ(two.steps[0], (boundary - 6.0) / 643);
  EXPECT_EQ(two.steps[1], (7.2 - boundary) / 357);
  // Whole numbers of spacings only approximate the density ratio: 1.08/643 over 0.12/357 is about
  // 4.997.
  EXPECT_NEAR(two.steps[0] / two.steps[1], 5.0, 0.01);

  const Grid three = Build(5.9, 7.2, 2000, {0.5, 0.3, 0.2}, {1, 2, 4});
  ASSERT_EQ(three.status, 0);
  EXPECT_EQ(Boundaries(three, 3), (std::vector<int32_t>{1, 527, 1158, 2000}));

  // Region 2 is the reference (the last region of density 1).
  const Grid middle = Build(5.9, 7.2, 2000, {0.5, 0.3, 0.2}, {2, 1, 4});
  ASSERT_EQ(middle.status, 0);
  EXPECT_EQ(Boundaries(middle, 3), (std::vector<int32_t>{1, 951, 1236, 2000}));
}

TEST(RadialGrid, FractionsNotAddingUpToOneStillEndAtTheBase) {
  // Only the first fraction places a boundary, at 6.3. The last region runs from there to the base
  // whatever its own fraction says, here 0.7 long instead of 0.3.
  const Grid grid = Build(6.0, 7.0, 501, {0.3, 0.3}, {1, 2});
  ASSERT_EQ(grid.status, 0);
  const double boundary = 0.7 * 6.0 + 7.0 * 0.3;
  EXPECT_DOUBLE_EQ(boundary + grid.steps[1] * (grid.boundaries[2] - grid.boundaries[1]), 7.0);
}

TEST(RadialGrid, SettingsWithoutAGridAreRefusedAndWriteNothing) {
  struct Case {
    int32_t points;
    std::vector<double> fractions;
    std::vector<int32_t> densities;
    int32_t status;
  };
  const Case cases[] = {
      {1001, {0.5, 0.5}, {2, 3}, brunvel::kRadialGridUnusableSettings},  // no region of density 1
      {1001, {}, {}, brunvel::kRadialGridUnusableSettings},              // no region
      {1001, {0.2, 0.2, 0.3, 0.3}, {1, 1, 1, 1}, brunvel::kRadialGridUnusableSettings},
      {1001, {0.0}, {1}, brunvel::kRadialGridUnusableSettings},   // weighted length 0
      {20000, {1.0}, {1}, brunvel::kRadialGridUnusableSettings},  // beyond the grid capacity
      {1, {1.0}, {1}, brunvel::kRadialGridUnusableSettings},
      {1001, {0.99999, 0.00001}, {1, 2}, brunvel::kRadialGridEmptyRegion},  // p(1) = 1000: none left
      {1001, {0.0001, 0.9999}, {1, 1}, brunvel::kRadialGridEmptyRegion},    // p(1) = 0
      {10, {0.5, 0.5}, {1, 20}, brunvel::kRadialGridEmptyRegion},           // p(1) = 0 from truncation
      {1001, {0.5, std::nan("")}, {1, 2}, brunvel::kRadialGridUnusableSettings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " points, " << c.fractions.size() << " regions");
    const Grid grid = Build(6.0, 7.2, c.points, c.fractions, c.densities);
    EXPECT_EQ(grid.status, c.status);
    // All entries must still hold the preset, even where the refusal depends on spacing counts
    // that have to be worked out first.
    EXPECT_EQ(Boundaries(grid, 3), (std::vector<int32_t>{-7, -7, -7, -7}));
    EXPECT_EQ(grid.steps[0], -7.0);
  }
}

// Any valid setting: N - 1 spacings end exactly at index N, every region has
// at least one spacing, and walking the steps from the meniscus lands on the
// base (to rounding of the sums).
TEST(RadialGrid, LastPointLiesOnTheBaseForRandomSettings) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> meniscus(5.8, 6.5), length(0.3, 1.4), fraction(0.05, 1.0);
  std::uniform_int_distribution<int32_t> regions(1, 3), density(1, 6), points(200, 10001);
  int built = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const int32_t n = regions(random);
    std::vector<double> f(n);
    std::vector<int32_t> d(n);
    double total = 0;
    // The assignment runs first and its value is then added, so total ends as the sum used to
    // scale the fractions to 1.
    for (int32_t j = 0; j < n; ++j) total += f[j] = fraction(random);
    for (int32_t j = 0; j < n; ++j) {
      f[j] /= total;
      d[j] = density(random);
    }
    // Without a region of density 1 the settings would be refused, so one randomly chosen region
    // is forced to it.
    d[std::uniform_int_distribution<int32_t>(0, n - 1)(random)] = 1;
    const double m = meniscus(random), b = m + length(random);
    const int32_t N = points(random);
    const Grid grid = Build(m, b, N, f, d);
    // Short regions can be left without a spacing even when the settings are valid. Such trials
    // are skipped, and the count after the loop keeps the skips below 100 of 2000.
    if (grid.status == brunvel::kRadialGridEmptyRegion) continue;
    ASSERT_EQ(grid.status, 0);
    ++built;
    ASSERT_EQ(grid.boundaries[0], 1);
    ASSERT_EQ(grid.boundaries[n], N);
    double r = m;
    for (int32_t j = 1; j <= n; ++j) {
      ASSERT_GT(grid.boundaries[j], grid.boundaries[j - 1]);
      ASSERT_GT(grid.steps[j - 1], 0.0);
      r += grid.steps[j - 1] * (grid.boundaries[j] - grid.boundaries[j - 1]);
    }
    ASSERT_NEAR(r, b, 1e-12) << "trial " << trial;
  }
  EXPECT_GT(built, 1900);
}

}  // namespace
