// The scan choice of a run made at two rotor speeds: dc/dt of one speed opens
// the choice on that speed's scans and refuses a choice that would pair them
// with scans of the other speed (from the dialog or kept in a control file);
// the WDA, which analyses every speed, opens on all of them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/control/bit_set_text.h"
#include "screens/dcdt/dcdt_screen.h"
#include "screens/preprocessor/scan_selection.h"

namespace brunvel {
namespace {

constexpr int kScansPerStage = 12;
constexpr int kStageSpeedTolerance = 20;

// Twelve scans at 40,000 rpm, then twelve at 50,000 rpm.
std::shared_ptr<CellScanData2> TwoSpeedRun() {
  auto run = std::make_shared<CellScanData2>();
  CellInfo& info = run->cellInfo;
  info.dataType = 'I';
  info.nSpeeds = 2;
  for (int stage = 0; stage < 2; ++stage) {
    info.speedForScans[stage] = 40000 + 10000 * stage;
    info.scanAtSpeed[stage] = static_cast<int16_t>(stage * kScansPerStage);
    info.xMeniscus[stage] = 6.0f;
    info.xCellBase[stage] = 7.2f;
    for (int k = 0; k < kScansPerStage; ++k) {
      ScanRecord& scan = run->ScanAppend();
      scan.params.speedRpm = scan.params.speedRpmNominal = info.speedForScans[stage];
      scan.params.scanNum = static_cast<int16_t>(stage * kScansPerStage + k + 1);
    }
  }
  info.numScansTaken = 2 * kScansPerStage;
  return run;
}

std::vector<int> SelectedScansOf(const CellScanData2& run) {
  std::vector<int> scans;
  for (int s = run.NextSelectedScan(-1); s >= 0; s = run.NextSelectedScan(s)) scans.push_back(s);
  return scans;
}

class DcdtStageScanChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
  }

  // The run read for dc/dt (or WDA) of the stage the speed question gave.
  void Read(bool wide, int stage) {
    screen_.ModeSet(wide);
    ASSERT_EQ(screen_.RunTake(0, TwoSpeedRun(), false), 0);
    screen_.DefaultScansChoose(stage);
  }

  // The dialog's state as it opens, with exactly `scans` ticked on OK.
  ScanSelection Chosen(std::initializer_list<int> scans) {
    screen_.ScanChoiceOpen(selection_, words_, kStageSpeedTolerance);
    for (int s = 0; s < selection_.scanCount; ++s) selection_.SelectedBitSet(s, false);
    for (const int s : scans) selection_.SelectedBitSet(s, true);
    return selection_;
  }

  DcdtScreen screen_{thePreferences.plotOptions};
  std::vector<uint32_t> words_;
  ScanSelection selection_;
};

TEST_F(DcdtStageScanChoice, DcdtOfTheSecondSpeedChoosesAmongItsScansOnly) {
  Read(false, 1);
  EXPECT_EQ(screen_.AnalysedStage(), 1);
  screen_.ScanChoiceOpen(selection_, words_, kStageSpeedTolerance);
  ASSERT_EQ(selection_.setCount, 2);
  EXPECT_EQ(selection_.activeSet, 1);
  EXPECT_EQ(selection_.speeds[1], 50000);
  EXPECT_EQ(selection_.firstIndex[1], kScansPerStage);
  // The default scans it opens with are the second speed's.
  const std::vector<int> defaults = SelectedScansOf(*screen_.Run());
  ASSERT_FALSE(defaults.empty());
  for (const int s : defaults) EXPECT_TRUE(selection_.IsSelected(s) && s >= kScansPerStage) << s;

  const DcdtScreen::ScanChoiceOutcome taken = screen_.ScanChoiceApply(Chosen({14, 20}));
  EXPECT_TRUE(taken.rerun);
  EXPECT_EQ(taken.message, "");
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), (std::vector<int>{14, 20}));
}

TEST_F(DcdtStageScanChoice, AChoiceThatPairsTheSpeedWithAnotherIsRefusedAndChangesNothing) {
  Read(false, 1);
  ASSERT_TRUE(screen_.ScanChoiceApply(Chosen({14, 20})).rerun);
  ScanSelection mixed = Chosen({5, 14, 20, 21});
  ASSERT_TRUE(mixed.BadMarkSet(21, true));
  const DcdtScreen::ScanChoiceOutcome refused = screen_.ScanChoiceApply(mixed);
  EXPECT_FALSE(refused.rerun);
  EXPECT_EQ(refused.message, OtherSpeedsRefusalText(50000, {40000}));
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), (std::vector<int>{14, 20}));
  EXPECT_TRUE(screen_.Run()->cellInfo.badScanSet.empty()) << "the dialog's marks go with the refused choice";

  // A scan of the other speed marked bad in the dialog is not analysed: no pairing.
  ScanSelection markedBad = Chosen({5, 15, 16});
  ASSERT_TRUE(markedBad.BadMarkSet(5, true));
  EXPECT_EQ(screen_.ScanChoiceApply(markedBad).message, "");
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), (std::vector<int>{15, 16}));
}

TEST_F(DcdtStageScanChoice, AStoredChoiceIsTakenOnlyWithinTheSpeedAnalysed) {
  const int n = 2 * kScansPerStage;
  const auto text = [n](std::initializer_list<int> scans) {
    std::vector<bool> bits(static_cast<size_t>(n), false);
    for (const int s : scans) bits[static_cast<size_t>(s)] = true;
    return BitVectorToText(n, bits);
  };
  Read(false, 1);
  const std::vector<int> defaults = SelectedScansOf(*screen_.Run());
  EXPECT_FALSE(screen_.StoredScansApply(n, text({3, 4, 14, 15})));
  EXPECT_FALSE(screen_.StoredScansApply(n, text({3, 4})));
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), defaults);
  EXPECT_TRUE(screen_.StoredScansApply(n, text({16, 17})));
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), (std::vector<int>{16, 17}));
}

TEST_F(DcdtStageScanChoice, TheWdaOpensOnEverySpeedAndTakesScansOfBoth) {
  Read(true, 1);
  EXPECT_EQ(screen_.AnalysedStage(), -1);
  screen_.ScanChoiceOpen(selection_, words_, kStageSpeedTolerance);
  EXPECT_EQ(selection_.activeSet, ScanSelection::kAllSets);
  const DcdtScreen::ScanChoiceOutcome taken = screen_.ScanChoiceApply(Chosen({5, 14, 20}));
  EXPECT_EQ(taken.message, "");
  EXPECT_EQ(SelectedScansOf(*screen_.Run()), (std::vector<int>{5, 14, 20}));
}

}  // namespace
}  // namespace brunvel
