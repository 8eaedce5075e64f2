// The stored view of a cell data file: the run time from its title (1970 for
// earlier years, nothing for impossible fields) and the plot scale trusted
// from program version 280 on.
#include "screens/preprocessor/stored_run_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

std::optional<std::time_t> TimeOf(const char* date, const char* time) {
  char d[8], t[6];
  std::memcpy(d, date, 8);
  std::memcpy(t, time, 6);
  return RunTimeFromTitle(d, t);
}

TEST(StoredRunView, RunTimeIsLocalAndClampedTo1970) {
  const std::optional<std::time_t> taken = TimeOf("20230115", "134502");
  ASSERT_TRUE(taken.has_value());
  std::tm local{};
  localtime_r(&*taken, &local);
  EXPECT_EQ(local.tm_year, 123);
  EXPECT_EQ(local.tm_mon, 0);
  EXPECT_EQ(local.tm_mday, 15);
  EXPECT_EQ(local.tm_hour, 13);
  EXPECT_EQ(local.tm_min, 45);
  EXPECT_EQ(local.tm_sec, 2);

  const std::optional<std::time_t> early = TimeOf("19650704", "120000");
  ASSERT_TRUE(early.has_value());
  localtime_r(&*early, &local);
  EXPECT_EQ(local.tm_year, 70);
  EXPECT_EQ(local.tm_mon, 0);
  EXPECT_EQ(local.tm_mday, 1);
  EXPECT_EQ(local.tm_hour, 0);

  EXPECT_FALSE(TimeOf("20231315", "134502").has_value());  // month 13
  EXPECT_FALSE(TimeOf("20230115", "246000").has_value());
  EXPECT_FALSE(TimeOf("\0\0\0\0\0\0\0\0", "\0\0\0\0\0\0").has_value());
}

TEST(StoredRunView, PlotScaleIsTrustedFromVersion280WithAPositiveMaximum) {
  CellScanData2 run;
  run.cellInfo.plotScaleXmin = 5.9f;
  run.cellInfo.plotScaleXmax = 7.2f;
  run.cellInfo.plotScaleYmin = -0.1f;
  run.cellInfo.plotScaleYmax = 1.2f;
  run.environment.pgmVersion = 280;
  const std::optional<PlotRanges> stored = StoredPlotScale(run);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->xMax, 7.2f);
  EXPECT_EQ(stored->yMin, -0.1f);
  run.environment.pgmVersion = 279;  // an older program: scaled to the data
  EXPECT_FALSE(StoredPlotScale(run).has_value());
  EXPECT_FALSE(StoredViewApplies(run));
  run.environment.pgmVersion = 794;
  run.cellInfo.plotScaleXmax = 0.0f;
  EXPECT_FALSE(StoredPlotScale(run).has_value());
}

}  // namespace
}  // namespace brunvel
