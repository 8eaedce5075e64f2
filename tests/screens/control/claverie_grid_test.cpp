// The Claverie page's grid regions: fraction and density editing, the points
// of each region, the compaction on leaving, and the kinetic method radios.
#include "screens/control/claverie_grid.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// Builds the starting grid of the tests that edit one: a single region with the whole fraction at
// density 1. The other two regions carry the unset marks, NO_VALUE for a fraction and -1 for a
// density.
ClaverieGrid Uniform() {
  ClaverieGrid grid;
  grid.nSpacings = 1;
  grid.fractDist = {1.0, NO_VALUE, NO_VALUE};
  grid.gridDens = {1, -1, -1};
  return grid;
}

TEST(ClaverieGrid, FractionsAreTakenFromRegionOneWhichNeverGoesBelowZero) {
  ClaverieGrid grid = Uniform();
  // The region argument counts from 0, so this edits the second region. Its 0.5 comes out of
  // region one's 1.0, and the number of regions in use goes from 1 to 2.
  EXPECT_EQ(GridFractionEdit(grid, 1, "0.5"), GridEdit::kChanged);
  EXPECT_EQ(grid.nSpacings, 2);
  EXPECT_EQ(grid.fractDist[0], 0.5);
  EXPECT_EQ(grid.fractDist[1], 0.5);
  // Region one holds just 0.5, so the 0.8 asked for is cut to 0.5. The edit still reports a
  // change, and the three fractions still add up to 1.
  EXPECT_EQ(GridFractionEdit(grid, 2, "0.8"), GridEdit::kChanged);
  EXPECT_EQ(grid.fractDist[0], 0.0);
  EXPECT_EQ(grid.fractDist[2], 0.5);  // only what region 1 had
  EXPECT_EQ(GridFractionEdit(grid, 1, "0.25"), GridEdit::kChanged);  // giving back
  EXPECT_EQ(grid.fractDist[0], 0.25);
  EXPECT_EQ(grid.fractDist[1], 0.25);
  EXPECT_EQ(GridFractionEdit(grid, 1, "0.25"), GridEdit::kUnchanged);
  // The x lies past the nineteenth character and is cut off before the number is read, while the
  // short "0.3x" below is refused for its x.
  EXPECT_EQ(GridFractionEdit(grid, 1, "0.2500000000000000000x"), GridEdit::kUnchanged);  // the box's 19 characters

  const ClaverieGrid before = grid;
  for (const char* text : {".", "", "1.5", "-0.5", "0.3x", "nan", "inf"}) {
    EXPECT_EQ(GridFractionEdit(grid, 1, text), GridEdit::kRefused) << text;
    EXPECT_EQ(grid.fractDist, before.fractDist) << text;
  }
}

TEST(ClaverieGrid, AFractionBeyondTheRegionsInUseBringsTheGapIntoUseAndLeavingDropsIt) {
  ClaverieGrid grid = Uniform();
  // Region index 1 was skipped, so it comes into use with a fraction of 0.0. Neither new region
  // receives a density from a fraction edit.
  ASSERT_EQ(GridFractionEdit(grid, 2, "0.4"), GridEdit::kChanged);
  EXPECT_EQ(grid.nSpacings, 3);
  EXPECT_EQ(grid.fractDist[1], 0.0);
  EXPECT_EQ(grid.gridDens[1], -1);
  EXPECT_EQ(grid.gridDens[2], -1);

  // A copy is compacted because the uncompacted grid is needed again below. Both added regions
  // lack a density, so they are dropped without a message.
  ClaverieGrid withoutDensity = grid;
  EXPECT_EQ(GridCompact(withoutDensity), std::nullopt);
  EXPECT_EQ(withoutDensity.nSpacings, 1);

  // With a density the third region survives. The empty one before it is dropped, so 0.4 and 3
  // move down to index 1 and index 2 becomes unset again.
  ASSERT_EQ(GridDensityEdit(grid, 2, "3"), GridEdit::kChanged);
  EXPECT_EQ(GridCompact(grid), std::nullopt);
  EXPECT_EQ(grid.nSpacings, 2);
  EXPECT_EQ(grid.fractDist[1], 0.4);
  EXPECT_EQ(grid.gridDens[1], 3);
  EXPECT_EQ(grid.fractDist[2], NO_VALUE);
}

TEST(ClaverieGrid, DensityTexts) {
  ClaverieGrid grid = Uniform();
  EXPECT_EQ(GridDensityEdit(grid, 0, "4"), GridEdit::kChanged);
  EXPECT_EQ(grid.gridDens[0], 4);
  // Empty text is an accepted edit that unsets the density, unlike an empty fraction, which is
  // refused.
  EXPECT_EQ(GridDensityEdit(grid, 0, ""), GridEdit::kChanged);
  EXPECT_EQ(grid.gridDens[0], -1);
  for (const char* text : {"2.5", "x", "99999999999"}) EXPECT_EQ(GridDensityEdit(grid, 0, text), GridEdit::kRefused);
  EXPECT_EQ(grid.gridDens[0], -1);
}

TEST(ClaverieGrid, PointsPerRegion) {
  const struct {
    int32_t n;
    std::array<double, 3> fractions;
    std::array<int32_t, 3> densities;
    int32_t total;
    std::array<std::optional<int32_t>, 3> points;
  } cases[] = {
      {2, {0.5, 0.5, NO_VALUE}, {1, 4, -1}, 1000, {200, 799, std::nullopt}},
      {1, {1.0, NO_VALUE, NO_VALUE}, {1, -1, -1}, 1000, {999, std::nullopt, std::nullopt}},
      {3, {0.5, 0.25, 0.25}, {1, 2, -1}, 1000, {400, 400, 199}},  // -1 counts as density 1, the last such region
      {2, {0.0, 1.0, NO_VALUE}, {1, 2, -1}, 1000, {}},             // the density-1 region has no width
      {2, {0.5, -0.5, NO_VALUE}, {1, 1, -1}, 1000, {}},            // nothing weighted: the counts stay empty
  };
  // Each region weighs fraction times density. In the first case that is 0.5 and 2.0 of 2.5, so
  // 1000 points split into 200 and 800, and the last region gives up one point: 799. Counts that
  // are filled in therefore add up to the total less one.
  for (const auto& c : cases) {
    ClaverieGrid grid;
    grid.nSpacings = c.n;
    grid.fractDist = c.fractions;
    grid.gridDens = c.densities;
    EXPECT_EQ(GridPointsUpdate(grid, c.total), c.points) << c.n << " " << c.fractions[0];
  }
}

TEST(ClaverieGrid, CompactionRestoresAUsableGridWithItsMessage) {
  ClaverieGrid twoAndThree;
  twoAndThree.nSpacings = 2;
  twoAndThree.fractDist = {0.5, 0.5, NO_VALUE};
  twoAndThree.gridDens = {2, 3, -1};
  // A returned message means the grid had to be repaired. Here no density is 1, so region one's 2
  // becomes 1 while region two keeps its 3.
  const std::optional<std::string> relative = GridCompact(twoAndThree);
  ASSERT_TRUE(relative.has_value());
  EXPECT_EQ(*relative, "One of the densities must be 1; others are relative to that\n\nMaking region 1 density = 1");
  EXPECT_EQ(twoAndThree.gridDens, (std::array<int32_t, 3>{1, 3, -1}));

  ClaverieGrid empty;
  empty.nSpacings = 0;
  const std::optional<std::string> restored = GridCompact(empty);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(*restored, "You need at least one grid spacing\n\nRestoring default of a single, uniform grid");
  EXPECT_EQ(empty.nSpacings, 1);
  EXPECT_EQ(empty.fractDist[0], 1.0);
  EXPECT_EQ(empty.gridDens[0], 1);
}

TEST(ClaverieGrid, MethodRadiosAndCodesBothWays) {
  // Pairs are method code, then radio row. The rows do not follow the codes: row 2 is code 4 and
  // row 3 is code 3.
  const std::pair<int32_t, int32_t> analytic[] = {{1, 0}, {2, 1}, {4, 2}, {3, 3}};
  for (auto [code, index] : analytic) {
    EXPECT_EQ(AnalyticRowIndex(code), index);
    EXPECT_EQ(AnalyticRowCode(index), code);
  }
  EXPECT_EQ(AnalyticRowIndex(7), -1);
  EXPECT_EQ(AnalyticRowCode(-1), 0);
  // Code 1 has no row here but is still a known code, so it maps to -1 and back to 1. An unknown
  // code gives -2 instead, and the two must stay distinct.
  const std::pair<int32_t, int32_t> noAnalytic[] = {{2, 0}, {4, 1}, {3, 2}, {1, -1}};
  for (auto [code, index] : noAnalytic) {
    EXPECT_EQ(NoAnalyticRowIndex(code), index);
    EXPECT_EQ(NoAnalyticRowCode(index), code);
  }
  EXPECT_EQ(NoAnalyticRowIndex(0), -2);
  EXPECT_EQ(NoAnalyticRowCode(-2), 0);
  EXPECT_EQ(NoAnalyticRowCode(3), 0);
}

}  // namespace
}  // namespace brunvel
