// The jitter adjustment against the tests' own arithmetic: window means of the
// corrected signal become 0 in the stage adjusted and nothing else moves.
#include "screens/preprocessor/jitter_adjust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::Corrected;
using testing::StagesSet;
using testing::SyntheticCellRun;

// Each scan is a sloping profile lifted by its own offset.
float Lifted(int s, float r) { return 0.3f * (r - 6.0f) + 0.05f * static_cast<float>(s + 1); }

double WindowMean(const CellScanData2& run, int s, float x, int h) {
  const int e = NearestPointIndex(run, s, x);
  const int n = run.scans[static_cast<size_t>(s)].PointCount(0);
  double sum = 0.0;
  int used = 0;
  for (int i = std::max(0, e - h); i <= std::min(e + h, n - 1); ++i, ++used) sum += Corrected(run, s, 0, i);
  return sum / used;
}

TEST(NearestPointIndex, FindsTheNearestPointWithTiesToTheLowerAndEndsOutside) {
  CellScanData2 run = SyntheticCellRun(1, 50, Lifted);
  struct Case {
    float x;
    int expected;
  } cases[] = {{5.0f, 0}, {6.0f, 0}, {6.104f, 10}, {6.106f, 11}, {6.49f, 49}, {7.0f, 49}};
  for (const Case& c : cases) EXPECT_EQ(NearestPointIndex(run, 0, c.x), c.expected) << c.x;
  // All radii equal: the search starts at 0 (no division by zero) and ends
  // at the last point not beyond the radius.
  CellScanData2 flat = SyntheticCellRun(1, 5, Lifted);
  for (ScanPoint& p : flat.scans[0].columns[0].points) p.radius = 6.5f;
  EXPECT_EQ(NearestPointIndex(flat, 0, 6.4f), 0);
  EXPECT_EQ(NearestPointIndex(flat, 0, 6.5f), 4);
}

TEST(JitterAdjust, EveryWindowMeanOfTheStageBecomesZeroAndOtherStagesStay) {
  CellScanData2 run = SyntheticCellRun(6, 60, Lifted);
  StagesSet(run, {0, 3});
  run.cellInfo.xJitterAdjust[1] = 6.2f;
  const std::vector<ScanRecord> before = run.scans;
  ASSERT_TRUE(JitterAdjust(run, 1, 5));
  for (int s = 3; s < 6; ++s) {
    EXPECT_NEAR(WindowMean(run, s, 6.2f, 5), 0.0, 1e-6) << s;
    // A flat shift: the profile keeps its shape.
    EXPECT_NEAR(Corrected(run, s, 0, 40) - Corrected(run, s, 0, 10), 0.3 * 0.30, 1e-5);
  }
  for (int s = 0; s < 3; ++s) EXPECT_EQ(run.scans[s].columns[0].jitterAdjust, before[s].columns[0].jitterAdjust);
}

TEST(JitterAdjust, WindowsCutAtTheEdgesAndHalfWidthZeroTakesTheNearestPoint) {
  CellScanData2 run = SyntheticCellRun(2, 20, Lifted);
  // Below the first radius: the window starts at point 0 (points 0..3).
  run.cellInfo.xJitterAdjust[0] = 5.0f;
  ASSERT_TRUE(JitterAdjust(run, 0, 3));
  double mean = 0.0;
  for (int i = 0; i <= 3; ++i) mean += Lifted(1, 6.0f + 0.01f * i);
  EXPECT_NEAR(run.scans[1].columns[0].jitterAdjust, mean / 4, 1e-6);
  run.AdjustmentsClear();
  run.cellInfo.xJitterAdjust[0] = 6.1f;
  ASSERT_TRUE(JitterAdjust(run, 0, 0));
  EXPECT_NEAR(Corrected(run, 0, 0, 10), 0.0, 1e-6);
}

TEST(JitterAdjust, AScanWithoutPointsKeepsItsOffset) {
  CellScanData2 run = SyntheticCellRun(3, 20, Lifted);
  run.scans[1].columns[0].points.clear();
  run.scans[1].columns[0].jitterAdjust = 0.25f;
  run.cellInfo.xJitterAdjust[0] = 6.1f;
  ASSERT_TRUE(JitterAdjust(run, 0, 2));
  EXPECT_EQ(run.scans[1].columns[0].jitterAdjust, 0.25f);
  EXPECT_FALSE(std::isnan(run.scans[2].columns[0].jitterAdjust));
}

TEST(StripeRadii, SpansThePointsAroundTheNearestOneCutAtTheEnds) {
  CellScanData2 run = SyntheticCellRun(1, 30, Lifted);
  const auto [left, right] = StripeRadii(run, 6.1f, 10);
  EXPECT_FLOAT_EQ(left, 6.0f);
  EXPECT_FLOAT_EQ(right, 6.2f);
  const auto [l2, r2] = StripeRadii(run, 6.28f, 10);
  EXPECT_FLOAT_EQ(l2, 6.18f);
  EXPECT_FLOAT_EQ(r2, 6.29f);
}

}  // namespace
}  // namespace brunvel
