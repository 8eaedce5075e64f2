// The residuals snapshot: the copy of the core's run arrays, with scan pairs
// for velocity fits.
#include "core/data/values/residuals_snapshot.h"

#include <gtest/gtest.h>

#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"

namespace {

TEST(ResidualsSnapshot, CopyOfTheRunArrays) {
  SCANDATA::RESIDPLOT.deallocate();  // whatever an earlier fit left
  SCANDATA::RADII.deallocate();
  ASSERT_EQ(SCANDATA::RESIDPLOT.allocate(4, 1, 3, 1), 0);
  ASSERT_EQ(SCANDATA::RADII.allocate(4, 3, 1), 0);
  for (int32_t j = 1; j <= 3; ++j) {
    for (int32_t i = 1; i <= 4; ++i) {
      SCANDATA::RADII(i, j, 1) = 6.0 + 0.1 * i;
      SCANDATA::RESIDPLOT(i, 1, j, 1) = static_cast<float>(10 * j + i);
    }
  }
  RUNINFO::NRUNS = 1;
  RUNINFO::NSCANS(1) = 7;
  for (int32_t j = 1; j <= 3; ++j) {
    RUNINFO::NSTART(j, 1) = 2;
    RUNINFO::NCUTOFF(j, 1) = j == 2 ? 9 : 3;  // beyond the arrays: clipped
  }
  const auto velocity = brunvel::ResidualsSnapshotFromCore(false);
  ASSERT_EQ(velocity->runs.size(), 1u);
  ASSERT_EQ(velocity->runs[0].size(), 3u);  // 7 scans: 3 pairs
  EXPECT_EQ(velocity->runs[0][0].first, 1);
  EXPECT_EQ(velocity->runs[0][0].residuals, (std::vector<double>{11, 12, 13}));
  EXPECT_EQ(velocity->runs[0][1].last(), 3);
  EXPECT_DOUBLE_EQ(velocity->runs[0][1].radii[3], 6.4);

  RUNINFO::NSCANS(1) = 2;
  EXPECT_EQ(brunvel::ResidualsSnapshotFromCore(true)->runs[0].size(), 2u);
  EXPECT_TRUE(brunvel::ResidualsSnapshotFromCore(true)->equilibrium);
  SCANDATA::RESIDPLOT.deallocate();
  SCANDATA::RADII.deallocate();
  EXPECT_TRUE(brunvel::ResidualsSnapshotFromCore(true)->runs.empty());
}

}  // namespace
