// Point marks: a toggle deletes and restores, the count text splits by stage.
#include "screens/preprocessor/point_deletion.h"

#include <gtest/gtest.h>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

TEST(PointMarkToggle, DeletesThenRestoresAndKeepsTheCount) {
  CellScanData2 run = testing::SyntheticCellRun(4, 10, [](int, float r) { return r; });
  EXPECT_TRUE(PointMarkToggle(run, 2, 0, 5));
  EXPECT_EQ(run.cellInfo.nDeletedScanPoints, 1);
  // A mark is keyed by point and then column, the reverse of the order in which PointMarkToggle
  // takes them.
  EXPECT_EQ(run.scans[2].deletedMarks.count({5, 0}), 1u);
  EXPECT_FALSE(PointMarkToggle(run, 2, 0, 5));
  EXPECT_EQ(run.cellInfo.nDeletedScanPoints, 0);
  EXPECT_TRUE(run.scans[2].deletedMarks.empty());
  // Points that do not exist are never marked.
  EXPECT_FALSE(PointMarkToggle(run, 2, 1, 5));
  EXPECT_FALSE(PointMarkToggle(run, 9, 0, 5));
  // The run has 10 points, so index 10 is the first one past the end. False also means "restored",
  // which is why the count is checked afterwards.
  EXPECT_FALSE(PointMarkToggle(run, 2, 0, 10));
  EXPECT_EQ(run.cellInfo.nDeletedScanPoints, 0);
}

TEST(DeletedPointsText, AllMarksForOneStageElseTheStageShownOverAll) {
  CellScanData2 run = testing::SyntheticCellRun(4, 10, [](int, float r) { return r; });
  PointMarkToggle(run, 0, 0, 1);
  PointMarkToggle(run, 2, 0, 1);
  PointMarkToggle(run, 3, 0, 4);
  EXPECT_EQ(DeletedPointsText(run, 0), "3");
  // The second stage now starts at scan index 2: it holds the marks of scans 2 and 3, the first
  // stage that of scan 0, out of three.
  testing::StagesSet(run, {0, 2});
  EXPECT_EQ(DeletedPointsText(run, 1), "2 / 3");
  EXPECT_EQ(DeletedPointsText(run, 0), "1 / 3");
}

}  // namespace
}  // namespace brunvel
