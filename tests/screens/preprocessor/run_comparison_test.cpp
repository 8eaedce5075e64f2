// The developer's run comparison: each mismatch named by its letter, and the
// interpolated second run equal to the first where both hold the same profile.
#include "screens/preprocessor/run_comparison.h"

#include <gtest/gtest.h>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::SyntheticCellRun;

CellScanData2 SlopedRun(int scans) {
  CellScanData2 run = SyntheticCellRun(scans, 40, [](int s, float r) { return 0.1f * s + r - 6.0f; });
  for (int s = 0; s < scans; ++s) run.scans[static_cast<size_t>(s)].params.w2t = 1.0e9f * static_cast<float>(s + 1);
  return run;
}

TEST(RunComparison, EachMismatchEndsTheComparisonWithItsLetter) {
  const CellScanData2 a = SlopedRun(30);
  EXPECT_EQ(RunsCompare(&a, nullptr).mismatch, "Scan sets have S = 0 vs 0");
  const CellScanData2 longer = SlopedRun(31);
  EXPECT_EQ(RunsCompare(&a, &longer).mismatch, "Scan sets have s = 30 vs 31");
  CellScanData2 deleted = SlopedRun(30);
  deleted.ScanMarkAdd(4, 0, 7);
  EXPECT_EQ(RunsCompare(&a, &deleted).mismatch, "Scan sets have p = 40 vs 39");
  CellScanData2 moved = SlopedRun(30);
  moved.scans[3].columns[0].points[12].radius = 6.5f;
  EXPECT_EQ(RunsCompare(&a, &moved).mismatch, "Scan sets at pt 12 have r = 6.12 vs 6.5");
  EXPECT_TRUE(RunsCompare(&a, &moved).table.empty());
}

TEST(RunComparison, MatchingRunsGiveTheTableWithZeroDifferences) {
  const CellScanData2 a = SlopedRun(3);
  const CellScanData2 b = SlopedRun(3);
  const RunComparison result = RunsCompare(&a, &b);
  EXPECT_TRUE(result.mismatch.empty());
  EXPECT_NE(result.table.find("r = 6\n"), std::string::npos);
  EXPECT_NE(result.table.find("iScan   iWL            r"), std::string::npos);
  // Scan 1, point 30: y0 = 0.1 + 0.3, the second run read at the same time
  // gives it back, so the difference is 0 and the ratio 1.
  const size_t row = result.table.find("    1     0      6.30000  4.00000");
  ASSERT_NE(row, std::string::npos) << result.table;
  const std::string line = result.table.substr(row, result.table.find('\n', row) - row);
  EXPECT_TRUE(line.ends_with("  0.0000000e+00  1.0000000e+00")) << line;
}

}  // namespace
}  // namespace brunvel
