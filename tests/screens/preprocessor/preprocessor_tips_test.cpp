// The preprocessor's texts from its state: speeds, stage scans, the tips of
// speeds, blanks and the plotted point, the hit-map search and the steps.
#include "screens/preprocessor/preprocessor_tips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::StagesSet;
using testing::SyntheticCellRun;

// The thousands group is printed even when it is zero and the rest fills three digits, so 800
// reads 0,800.
TEST(PreprocessorTips, SpeedsStageScansAndTheEmptyScanWarning) {
  EXPECT_EQ(SpeedText(45000), "45,000");
  EXPECT_EQ(SpeedText(800), "0,800");
  CellScanData2 run = SyntheticCellRun(5, 10, [](int, float r) { return r; });
  // Stages begin at scan indexes 0 and 2, so of the five scans the first stage holds two and the
  // second three. The texts count from 1: indexes 2 to 4 read as 3 - 5.
  StagesSet(run, {0, 2});
  run.cellInfo.speedForScans[1] = 50000;
  // One scan is emptied in each stage. The warning for stage 1 must count index 3 and ignore index
  // 0, giving 1 of 3.
  run.scans[3].columns[0].points.clear();
  run.scans[0].columns[0].points.clear();
  EXPECT_EQ(EmptyScansWarning(run, 1), "WARNING: 1 of the 3 scans contain no data points");
  EXPECT_EQ(StageScanNumbersText(run, 1), "3 - 5");
  EXPECT_EQ(SpeedTableTip(run), "    Speed #Sc  1st\n 1  40000     2     1\n 2  50000     3     3\nTotal scans     5");
}

TEST(PreprocessorTips, ThePointUnderTheMouseAndTheBlankSets) {
  CellScanData2 run = SyntheticCellRun(13, 10, [](int, float) { return 0.5f; });
  run.scans[11].columns[0].points[4].stdDev = 0.002f;
  // The label holds the scan index from bit 16 up and the point index in the low 16 bits. Index 11
  // is told as scan 12, and point 4 lies at 6.00 + 4 * 0.01 = 6.04.
  const int64_t label = (int64_t{0} << 32) | (int64_t{11} << 16) | 4;
  EXPECT_EQ(PlotPointTip(run, label, 0, false, false), "Scan 12\nr=6.040000 y=0.500000±0.002");
  EXPECT_EQ(PlotPointTip(run, label, 0, false, true), "Scan 12\nr=6.040000 y=0.500000±0.002 iR = 4");
  EXPECT_EQ(PlotPointTip(run, label, 0, true, false), "Scan identification is not available for temperature plots");
  run.cellInfo.flags |= kCellEquilibrium;
  // Blank sets follow the data scans: data takes indexes 0-7, the first set 8-9 and the second
  // 10-11. Index 11 is thus in set 2, while its scan number still counts from the start of the
  // run.
  run.blankInfo.nDataScans = 8;
  run.blankInfo.nBlankSets = 2;
  run.blankInfo.blankSets[0].nScans = 2;
  run.blankInfo.blankSets[1].nScans = 2;
  std::snprintf(run.blankInfo.blankSets[0].sourcePath, 264, "a.RA1");
  std::snprintf(run.blankInfo.blankSets[1].sourcePath, 264, "b.RA1");
  EXPECT_EQ(PlotPointTip(run, label, 0, false, false).substr(0, 19), "Blank set 2 scan 12");
  EXPECT_EQ(BlankSetsTip(run),
            "This cell data file contains 2 blank sets.\n\nSet Scans File\n  1        2       a.RA1\n  2        2       "
            "b.RA1");
}

TEST(PreprocessorTips, TheHitSearchGoesOutwardOverOneHundredThirteenOffsets) {
  const auto& offsets = HitSearchOffsets();
  ASSERT_EQ(offsets.size(), 113u);
  const std::set<std::pair<int, int>> distinct(offsets.begin(), offsets.end());
  EXPECT_EQ(distinct.size(), 113u);
  EXPECT_EQ(offsets[0], std::make_pair(0, 0));
  EXPECT_EQ(offsets[1], std::make_pair(1, 0));
  EXPECT_EQ(offsets[5], std::make_pair(1, 1));
  for (size_t k = 1; k < offsets.size(); ++k) {
    const auto d = [](std::pair<int, int> p) { return p.first * p.first + p.second * p.second; };
    EXPECT_LE(d(offsets[k - 1]), d(offsets[k]));
    // An 11 by 11 square has 121 offsets; without the eight at squared distance 10, such as (1,
    // 3), 113 remain.
    EXPECT_NE(d(offsets[k]), 10);
  }
  // A label two pixels to the left is found; six pixels away nothing is.
  EXPECT_EQ(HitSearch(10, 10, [](int x, int y) { return x == 8 && y == 10 ? 7 : -1; }), 7);
  EXPECT_EQ(HitSearch(10, 10, [](int x, int y) { return x == 16 && y == 10 ? 7 : -1; }), -1);
}

TEST(PreprocessorTips, StepsEnableTheirControlsAndTheLowerOnes) {
  // Steps outside the range give an empty list, not an error.
  EXPECT_TRUE(StepControls(0).empty());
  EXPECT_TRUE(StepControls(8).empty());
  EXPECT_EQ(StepControls(1).size(), 7u);
  // Vector equality compares order as well, so both steps must list the same ids in the same
  // sequence.
  EXPECT_EQ(StepControls(5), StepControls(7));
  const std::vector<int> four = StepControls(4);
  EXPECT_NE(std::find(four.begin(), four.end(), 1225), four.end());
  EXPECT_EQ(std::find(four.begin(), four.end(), 1214), four.end());
  EXPECT_EQ(PlacementGuidanceFor(PlacementKind::Meniscus).title, "Locating the meniscus");
  EXPECT_EQ(StepControlledControls().size(), 52u);
  // Every control a step enables is one the steps control.
  for (int id : StepControls(7))
    EXPECT_NE(std::find(StepControlledControls().begin(), StepControlledControls().end(), id),
              StepControlledControls().end())
        << id;
}

}  // namespace
}  // namespace brunvel
