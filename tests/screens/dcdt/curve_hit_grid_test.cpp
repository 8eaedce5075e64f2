// The plot hit grid: cells of 3 x 3 pixels, the neighbour cell a point leans
// toward, the window's edges, and the scan-number labels of a curve's points.
#include "screens/dcdt/curve_hit_grid.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(CurveHitGrid, SizeIsTheCeilingOfTheWindowOverTheCell) {
  CurveHitGrid grid;
  grid.Reset(10, 9);
  EXPECT_EQ(grid.Columns(), 4);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_FALSE(grid.Empty());
  grid.Clear();
  EXPECT_TRUE(grid.Empty());
  grid.Mark(1, 1, 7);
  EXPECT_EQ(grid.LabelAt(1, 1), 0);
}

TEST(CurveHitGrid, APointMarksItsCellAndTheNeighbourItLeansToward) {
  struct Case {
    int px, py;
    int leftRight;  // -1 the cell on the left is marked too, +1 the right, 0 neither
    int upDown;     // -1 above, +1 below, 0 neither
  };
  // Pixel 16 (column 5, 16 mod 5 = 1) leans left; 18 (mod 5 = 3) right; 17 (mod 5 = 2) neither.
  for (const Case c : {Case{16, 17, -1, 0}, Case{18, 17, 1, 0}, Case{17, 17, 0, 0}, Case{17, 15, 0, -1},
                       Case{17, 19, 0, 1}, Case{16, 19, -1, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
    CurveHitGrid grid;
    grid.Reset(60, 60);
    grid.Mark(c.px, c.py, 42);
    const int column = c.px / 3, row = c.py / 3;
    for (int dc = -1; dc <= 1; ++dc)
      for (int dr = -1; dr <= 1; ++dr) {
        const bool marked = (dc == 0 && dr == 0) || (dr == 0 && dc != 0 && dc == c.leftRight) ||
                            (dc == 0 && dr != 0 && dr == c.upDown);
        EXPECT_EQ(grid.LabelAt((column + dc) * 3, (row + dr) * 3), marked ? 42 : 0) << dc << "," << dr;
      }
  }
}

TEST(CurveHitGrid, EdgesNeitherWrapNorOverflow) {
  CurveHitGrid grid;
  grid.Reset(9, 9);
  grid.Mark(0, 0, 5);  // leans left and up: no cell there
  EXPECT_EQ(grid.LabelAt(0, 0), 5);
  grid.Mark(8, 8, 6);  // 8 mod 5 = 3 leans right and down: outside
  EXPECT_EQ(grid.LabelAt(8, 8), 6);
  EXPECT_EQ(grid.LabelAt(0, 8), 0);  // no wrap into the next row
  grid.Mark(9, 3, 9);
  grid.Mark(-1, 3, 9);
  EXPECT_EQ(grid.LabelAt(9, 3), 0);
  EXPECT_EQ(grid.LabelAt(-1, 3), 0);
}

TEST(CurveHitGrid, LabelsFollowTheBase) {
  const std::vector<int16_t> scans = {11, 12, 13, 14};
  EXPECT_EQ(HitLabel(0, 2, scans), 0);
  // Base n >= 1 counts down from index n.
  EXPECT_EQ(HitLabel(3, 0, scans), 14);
  EXPECT_EQ(HitLabel(3, 3, scans), 11);
  EXPECT_EQ(HitLabel(3, 4, scans), 0);
  // Base -k - 1 counts up from index k: the k-th scan onward.
  EXPECT_EQ(HitLabel(-1, 0, scans), 11);
  EXPECT_EQ(HitLabel(-3, 1, scans), 14);
  EXPECT_EQ(HitLabel(-3, 2, scans), 0);
}

}  // namespace
}  // namespace brunvel
