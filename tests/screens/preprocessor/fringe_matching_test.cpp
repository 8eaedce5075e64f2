// Integral-fringe matching against known jumps: whole fringes removed
// exactly, halves rounded away from zero, lower stages chained, higher stages
// untouched, counts that would wrap refused.
#include "screens/preprocessor/fringe_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

using testing::Corrected;
using testing::StagesSet;
using testing::SyntheticCellRun;

// Returned as int so that counts compare and print as numbers however narrow the stored type is.
int Count(const CellScanData2& run, int s) { return run.scans[static_cast<size_t>(s)].columns[0].fringeShift; }

// Each scan is compared with the corrected scan after it. Scan 2 stays at 9.0; scan 1 is 2.1 above
// it, so 2 fringes go and 9.1 is left; scan 0 is 1.1 above that, so 1 goes and 9.2 is left. The
// three results span 9.0 to 9.2, hence the tolerance of 0.11 around 9.1.
TEST(FringeJumpsMatch, MeansChainedFromTheLastScan) {
  const float means[] = {10.2f, 11.1f, 9.0f};
  CellScanData2 run = SyntheticCellRun(3, 40, [&](int s, float) { return means[s]; });
  run.cellInfo.xFringeLocate[0] = 6.2f;
  ASSERT_TRUE(FringeJumpsMatch(run, 0));
  EXPECT_EQ(Count(run, 2), 0);
  EXPECT_EQ(Count(run, 1), 2);
  EXPECT_EQ(Count(run, 0), 1);
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(Corrected(run, s, 0, 20), 9.1, 0.11);
}

TEST(FringeJumpsMatch, HalvesRoundAwayFromZero) {
  struct Case {
    // Both signs of 1.5 are needed: floor(x + 0.5) would also give 2 for 1.5, but -1 instead of -2
    // for -1.5.
    float difference;
    int count;
  } cases[] = {{-1.5f, -2}, {1.5f, 2}, {0.49f, 0}, {-0.49f, 0}, {2.51f, 3}};
  for (const Case& c : cases) {
    CellScanData2 run = SyntheticCellRun(2, 30, [&](int s, float) { return s == 0 ? 9.0f + c.difference : 9.0f; });
    run.cellInfo.xFringeLocate[0] = 6.1f;
    ASSERT_TRUE(FringeJumpsMatch(run, 0));
    EXPECT_EQ(Count(run, 0), c.count) << c.difference;
  }
}

TEST(FringeJumpsMatch, WholeFringeJumpsOfAProfileAreRemovedExactlyAndUndone) {
  // One profile, shifted by known whole fringes plus less than a quarter fringe.
  const int shifts[] = {3, -2, 5, 0, 7, 0};
  // What counts is the step in noise between neighbours, at most 0.3 here and so under the half
  // fringe that would change a count. Scan 2, for example, gives 5.05 - 0.2 = 4.85, which rounds
  // to 5.
  const float noise[] = {0.1f, -0.2f, 0.05f, 0.2f, -0.1f, 0.0f};
  const auto profile = [](float r) { return 2.0f * std::sin(8.0f * r); };
  CellScanData2 run = SyntheticCellRun(6, 80, [&](int s, float r) { return profile(r) + shifts[s] + noise[s]; });
  run.cellInfo.xFringeLocate[0] = 6.4f;
  // Taken before matching, because it is the state the restore below returns to.
  const FringeCounts before = FringeCountsOf(run);
  ASSERT_TRUE(FringeJumpsMatch(run, 0));
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(Count(run, s), shifts[s]) << s;
    // Sampling along the whole profile shows that a count found at one radius shifts the entire
    // scan.
    for (int i = 0; i < 80; i += 13) EXPECT_NEAR(Corrected(run, s, 0, i), profile(6.0f + 0.01f * i), 0.25);
  }
  FringeCountsRestore(run, before);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(Count(run, s), 0);
}

TEST(FringeJumpsMatch, TheStageShownAndTheLowerOnesAreMatchedAndHigherOnesLeft) {
  // Four stages of two scans; each scan one fringe above the next.
  CellScanData2 run = SyntheticCellRun(8, 30, [](int s, float) { return static_cast<float>(8 - s); });
  StagesSet(run, {0, 2, 4, 6});
  // Only stage 2 gets a fringe position, yet stages 0 and 1 are matched too, so the position of
  // the stage shown serves the lower ones.
  run.cellInfo.xFringeLocate[2] = 6.1f;
  ASSERT_TRUE(FringeJumpsMatch(run, 2));
  // Scan 5 (the last of stage 2) is the reference at 3.
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(Count(run, s), 5 - s) << s;
  EXPECT_EQ(Count(run, 6), 0);
  EXPECT_EQ(Count(run, 7), 0);
}

TEST(FringeJumpsMatch, ACountBeyondTheSignedByteIsRefusedAndNothingChanges) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  // Scan 1 needs 4 fringes, which fits, and scan 0 needs 300, which does not; in eight bits it
  // would wrap to 44. The count of 4 must not be kept either, so the counts have to be checked
  // before they are stored.
  CellScanData2 run = SyntheticCellRun(3, 30, [](int s, float) { return s == 0 ? 300.0f : s == 1 ? 4.0f : 0.0f; });
  run.cellInfo.xFringeLocate[0] = 6.1f;
  EXPECT_FALSE(FringeJumpsMatch(run, 0));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Count(run, s), 0);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_NE(answerer.messages()[0].text.find("127"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
