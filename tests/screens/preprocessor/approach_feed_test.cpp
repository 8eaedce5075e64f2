// The approach feed against the tests' own arithmetic: a scan that differs
// from the reference by a constant has no deviation, one whose slope differs
// k times as much deviates k times as much; only the current stage counts.
#include "screens/preprocessor/approach_feed.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::StagesSet;
using testing::SyntheticCellRun;

// Slope 1 everywhere but scan 1 (2) and scan 2 (3); each scan lifted by its own offset.
float Sloped(int s, float r) {
  return 0.1f * static_cast<float>(s) + (s == 1 ? 2.0f : s == 2 ? 3.0f : 1.0f) * (r - 6.0f);
}

ApproachRanges Ranges() { return {10, 0, 0.02, 0.02, 0.01}; }

void CellSet(CellScanData2& run, int stage) {
  run.cellInfo.xMeniscus[stage] = 6.05f;
  run.cellInfo.xCellBase[stage] = 6.9f;
}

TEST(ApproachFeed, DeviationsScaleWithTheSlopeDifferenceAndVanishForOffsets) {
  CellScanData2 run = SyntheticCellRun(5, 100, Sloped);
  CellSet(run, 0);
  const ApproachFeed feed = ApproachFeedCompute(run, 0, Ranges());
  ASSERT_EQ(feed.column, 0);
  EXPECT_EQ(feed.firstScan, 0);
  EXPECT_EQ(feed.referenceScan, 4);
  ASSERT_EQ(feed.rmsd.size(), 5u);
  EXPECT_NEAR(feed.rmsd[0], 0.0, 1e-6);
  EXPECT_NEAR(feed.rmsd[3], 0.0, 1e-6);
  EXPECT_NEAR(feed.rmsd[4], 0.0, 1e-6);  // the reference itself
  ASSERT_GT(feed.rmsd[1], 1e-3);
  EXPECT_NEAR(feed.rmsd[2] / feed.rmsd[1], 2.0, 1e-3);
  EXPECT_EQ(feed.angle.size(), feed.rmsd.size());
}

TEST(ApproachFeed, OnlyTheCurrentStageIsCompared) {
  CellScanData2 run = SyntheticCellRun(6, 100, Sloped);
  StagesSet(run, {0, 3});
  CellSet(run, 1);
  const ApproachFeed feed = ApproachFeedCompute(run, 1, Ranges());
  EXPECT_EQ(feed.stageFirst, 3);
  EXPECT_EQ(feed.stageEnd, 6);
  EXPECT_EQ(feed.firstScan, 3);
  EXPECT_EQ(feed.referenceScan, 5);
  // Stage 0 has no meniscus or base: nothing is compared there.
  const ApproachFeed none = ApproachFeedCompute(run, 0, Ranges());
  EXPECT_EQ(none.column, 0);
  EXPECT_TRUE(none.rmsd.empty());
}

TEST(ApproachFeed, NoPlottedWavelengthOrNoGridStepGivesNothing) {
  CellScanData2 run = SyntheticCellRun(4, 100, Sloped);
  CellSet(run, 0);
  ApproachRanges flat = Ranges();
  flat.dr = 0.0;
  EXPECT_TRUE(ApproachFeedCompute(run, 0, flat).rmsd.empty());
  run.wavelengthsToPlot.assign(1, false);
  EXPECT_EQ(ApproachFeedCompute(run, 0, Ranges()).column, -1);
}

}  // namespace
}  // namespace brunvel
