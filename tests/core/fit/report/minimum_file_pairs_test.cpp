// The minimum files' scan-pair selection for each mode of the schedule.
#include "core/fit/report/minimum_file_pairs.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fit/report/scan_pair_number.h"

namespace brunvel {
namespace {

std::vector<int32_t> Selected(int32_t np, const MinimumFilePairSchedule& schedule) {
  const std::vector<bool> flags = MinimumFilePairsSelect(np, schedule);
  EXPECT_EQ(flags.size(), static_cast<size_t>(std::max(np, 0)));
  std::vector<int32_t> pairs;
  for (size_t k = 0; k < flags.size(); ++k)
    if (flags[k]) pairs.push_back(static_cast<int32_t>(k + 1));
  return pairs;
}

MinimumFilePairSchedule Mode(int32_t mode, int32_t n, int32_t count) {
  MinimumFilePairSchedule s{};
  s[3] = {mode, n, count, 0};
  return s;
}

TEST(MinimumFilePairs, EveryNthAndNoMoreThanACount) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(Selected(10, Mode(1, 4, 0)), (V{1, 5, 9, 10}));
  EXPECT_EQ(Selected(10, Mode(1, 1, 0)), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Selected(10, Mode(2, 0, 3)), (V{1, 5, 9}));  // stride ceil(10/3) = 4
  EXPECT_EQ(Selected(10, Mode(2, 0, 20)).size(), 10u);
  EXPECT_EQ(Selected(6, Mode(1, ScanPairNumberParse("N/2"), 0)), (V{1, 4, 6}));  // n decoded against np
  // Values that would divide by zero select every pair.
  EXPECT_EQ(Selected(4, Mode(1, 0, 0)).size(), 4u);
  EXPECT_EQ(Selected(4, Mode(1, -7, 0)).size(), 4u);
  EXPECT_EQ(Selected(4, Mode(2, 0, 0)).size(), 4u);
  EXPECT_EQ(Selected(4, Mode(0, 0, 0)).size(), 4u);  // "All"
  EXPECT_EQ(Selected(4, Mode(9, 0, 0)).size(), 4u);
  EXPECT_TRUE(Selected(0, Mode(1, 2, 0)).empty());
}

TEST(MinimumFilePairs, SelectedRowsShowAndSkipFromTheirStart) {
  using V = std::vector<int32_t>;
  MinimumFilePairSchedule s = Mode(3, 0, 0);
  s[0] = {0, 6, 2, 1};    // Early: (6 - 0 + 3) / 3 = 3 blocks from pair 1: 1-2, 4-5, 7-8
  s[1] = {10, 11, 1, 0};  // Mid: pairs 11, 12
  s[2] = {ScanPairNumberParse("N-1"), ScanPairNumberParse("N"), 5, 0};  // Late: from pair N on, cut at np
  EXPECT_EQ(Selected(20, s), (V{1, 2, 4, 5, 7, 8, 11, 12, 20}));
  s[1] = {0, 100, 0, 3};  // show 0: nothing
  s[2] = {0, 0, 0, 0};    // show + skip 0: nothing
  EXPECT_EQ(Selected(20, s), (V{1, 2, 4, 5, 7, 8}));
  s[0] = {0, 2000000000, 1, 0};  // a huge end stops at the last pair
  EXPECT_EQ(Selected(3, s), (V{1, 2, 3}));
}

}  // namespace
}  // namespace brunvel
