// The default dc/dt scans, the stage scan counts, the speed groups and the
// stages a choice would pair with the one analysed.
#include "screens/dcdt/dcdt_scan_choice.h"

#include <gtest/gtest.h>

#include <numeric>

#include "files/cell_info.h"

namespace brunvel {
namespace {

TEST(MiddleScans, TakesAnEvenTenthAroundTheMiddle) {
  struct Case {
    int n;
    std::vector<int> expected;
  };
  const std::vector<bool> good(60, false);
  for (const Case& c : std::vector<Case>{{25, {12, 11}}, {45, {22, 21, 23, 20}}, {55, {27, 26, 28, 25}}, {19, {9, 8}}})
    EXPECT_EQ(MiddleScans({0, c.n, 60}, good), c.expected) << "n = " << c.n;
}

TEST(MiddleScans, SkipsBadScansAndStopsPastBothEnds) {
  std::vector<bool> bad(5, true);
  bad[0] = false;
  // Only one good scan: the walk passes both ends with fewer than k.
  EXPECT_EQ(MiddleScans({0, 45, 5}, bad), std::vector<int>{0});
  bad = {false, false, true, false, false};
  EXPECT_EQ(MiddleScans({0, 5, 5}, bad), (std::vector<int>{1, 3}));
}

TEST(MiddleScans, FewerThanThreeScansKeepTheirSelection) {
  EXPECT_FALSE(MiddleScans({0, 20, 2}, std::vector<bool>(2, false)).has_value());
}

// The default scans of a later stage lie in that stage, centred in it; the
// walk stops at the stage's ends even when good scans lie beyond them.
TEST(StageScans, TheDefaultScansOfAStageLieInThatStage) {
  CellInfo info;
  info.nSpeeds = 3;
  info.numScansTaken = 30;
  info.scanAtSpeed[0] = 0;
  info.scanAtSpeed[1] = 10;
  info.scanAtSpeed[2] = 25;
  struct Case {
    int stage;
    int first, count, end;
  };
  for (const Case& c : std::vector<Case>{
           {-1, 0, 30, 32}, {20, 0, 30, 32}, {0, 0, 10, 10}, {1, 10, 15, 25}, {2, 25, 7, 32}, {3, 0, 0, 0}}) {
    const StageScans stage = StageScansForDcdt(info, c.stage, 32);
    EXPECT_EQ(stage.first, c.first) << "stage " << c.stage;
    EXPECT_EQ(stage.count, c.count) << "stage " << c.stage;
    EXPECT_EQ(stage.end, c.end) << "stage " << c.stage;
  }
  std::vector<bool> bad(32, false);
  EXPECT_EQ(MiddleScans(StageScansForDcdt(info, 1, 32), bad), (std::vector<int>{17, 16}));
  // Every scan of stage 2 but one is bad: the choice keeps to the stage.
  for (int s = 25; s < 32; ++s) bad[static_cast<size_t>(s)] = s != 30;
  EXPECT_EQ(MiddleScans(StageScansForDcdt(info, 2, 32), bad), std::vector<int>{30});
}

TEST(SpeedGroups, EachScanIsComparedWithTheOneBefore) {
  const auto a = SpeedGroupsOf({40000, 40010, 50000}, 2, 40000, 20);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].rpm, 40000);
  EXPECT_EQ(a[0].scans, 2);
  EXPECT_EQ(a[1].rpm, 50000);
  EXPECT_EQ(a[1].scans, 1);
  const auto b = SpeedGroupsOf({40000, 40015, 40030, 40045}, 2, 40000, 20);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].scans, 4);
}

TEST(SpeedGroups, MoreThanTwentyGroupsKeepTwentyAndEveryScan) {
  std::vector<int32_t> speeds;
  for (int k = 0; k < 25; ++k) speeds.insert(speeds.end(), 3, 10000 + 1000 * k);
  const auto groups = SpeedGroupsOf(speeds, 25, 10000, 20);
  ASSERT_EQ(groups.size(), 20u);
  EXPECT_EQ(groups[19].rpm, 29000);
  const int total =
      std::accumulate(groups.begin(), groups.end(), 0, [](int sum, const SpeedGroup& g) { return sum + g.scans; });
  EXPECT_EQ(total, 75);
}

TEST(SpeedGroups, OneStageIsOneGroupOfEveryTakenScan) {
  const auto groups = SpeedGroupsOf({50000, 50200, 49800}, 1, 50000, 20);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].rpm, 50000);
  EXPECT_EQ(groups[0].scans, 3);
  EXPECT_TRUE(SpeedGroupsOf({}, 1, 50000, 20).empty());
}

// Speeds a run never reached (0 rpm, as from scans that were not read) still
// form a group: every taken scan is counted, none is lost.
TEST(SpeedGroups, ScansAtRestFormAGroupOfTheirOwn) {
  const auto groups = SpeedGroupsOf({0, 0, 40000}, 2, 40000, 20);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].rpm, 0);
  EXPECT_EQ(groups[0].scans, 2);
  EXPECT_EQ(groups[1].scans, 1);
}

}  // namespace
// A confirmed choice: dc/dt needs pairs, so an odd count gives up its first
// good scan; bad marks count as they were before the dialog; no good scan
// leaves no choice.
TEST(ScanChoiceTake, PairsForDcdtAndMarksAsTheyWereBefore) {
  const std::vector<bool> none(6, false);
  EXPECT_EQ(ScanChoiceTake({false, true, true, true, false, false}, none, true),
            (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(ScanChoiceTake({false, true, false, false, false, false}, none, false),
            (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(ScanChoiceTake({false, true, false, false, false, false}, none, true), std::nullopt);
  const std::vector<bool> badBefore{true, false, false, false, false, false};
  EXPECT_EQ(ScanChoiceTake({true, true, true, false, false, false}, badBefore, true),
            (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(ScanChoiceTake({true, false, false, false, false, false}, badBefore, false), std::nullopt);
}

// The stages other than the one analysed that hold a chosen scan: what a
// dc/dt of that stage would pair with its own scans.
TEST(OtherStagesChosen, NamesEachOtherStageThatHoldsAChosenScan) {
  CellInfo info;
  info.nSpeeds = 3;
  info.scanAtSpeed[0] = 0;
  info.scanAtSpeed[1] = 4;
  info.scanAtSpeed[2] = 8;
  const auto chosenAt = [](std::initializer_list<int> scans) {
    std::vector<bool> chosen(12, false);
    for (const int s : scans) chosen[static_cast<size_t>(s)] = true;
    return chosen;
  };
  struct Case {
    int stage;
    std::vector<bool> chosen;
    std::vector<int> others;
  };
  for (const Case& c : std::vector<Case>{{1, chosenAt({4, 7}), {}},
                                         {1, chosenAt({3, 4, 5}), {0}},
                                         {1, chosenAt({0, 5, 11}), {0, 2}},
                                         {2, chosenAt({8, 11}), {}},
                                         {0, chosenAt({8}), {2}},
                                         {-1, chosenAt({0, 11}), {}},
                                         {3, chosenAt({0, 11}), {}}})
    EXPECT_EQ(OtherStagesChosen(info, c.stage, c.chosen), c.others) << "stage " << c.stage;
  info.nSpeeds = 1;
  EXPECT_TRUE(OtherStagesChosen(info, 0, chosenAt({0, 11})).empty());
}

TEST(OtherStagesChosen, TheRefusalNamesTheSpeedAnalysedAndTheOthers) {
  EXPECT_EQ(OtherSpeedsRefusalText(50000, {40000}),
            "dc/dt pairs scans taken at one speed; this analysis is of the scans at 50000 rpm, but the scans chosen "
            "include some at 40000 rpm.\n\nThe choice was not taken. Choose scans at 50000 rpm only, or use Wide "
            "Distribution Analysis for the whole run.");
  EXPECT_NE(OtherSpeedsRefusalText(50000, {30000, 40000, 60000}).find("some at 30000, 40000 and 60000 rpm."),
            std::string::npos);
}

}  // namespace brunvel
