// The scan-selection state and the shared scan model: speed sets, bad marks,
// selected bits, strides, keys and positions.
#include "screens/preprocessor/scan_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/preprocessor/scan_select_model.h"
#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

// A run of scans with the given numbers and speeds (one point each).
CellScanData2 NumberedRun(const std::vector<int>& numbers, const std::vector<int>& speeds) {
  CellScanData2 run = testing::SyntheticCellRun(static_cast<int>(numbers.size()), 1, [](int, float) { return 0.0f; });
  // Both lists are read with the same index, so speeds must have at least as many entries as
  // numbers.
  for (size_t i = 0; i < numbers.size(); ++i) {
    run.scans[i].params.scanNum = static_cast<int16_t>(numbers[i]);
    run.scans[i].params.speedRpm = speeds[i];
  }
  // Says only whether the speed ever changes, as 1 or 2, not how many sets there are. Tests with
  // more changes thus rely on the sets being found from the scans themselves.
  run.cellInfo.nSpeeds = 1;
  for (size_t i = 1; i < speeds.size(); ++i)
    if (speeds[i] != speeds[i - 1]) run.cellInfo.nSpeeds = 2;
  return run;
}

// Both ends are included; a last below first gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

TEST(ScanSelection, SpeedSetsFromTheScansSpeeds) {
  std::vector<int> numbers = Range(1, 30);
  const std::vector<int> again = Range(1, 30);
  numbers.insert(numbers.end(), again.begin(), again.end());
  std::vector<int> speeds(30, 20000);
  // Growing the list keeps the first 30 entries at 20000 and fills the new ones with 40000, so the
  // speed changes at index 30, just where the numbering starts again.
  speeds.resize(60, 40000);
  CellScanData2 run = NumberedRun(numbers, speeds);
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 1, words, {}, false, nullptr, 0);
  EXPECT_EQ(s.setCount, 2);
  EXPECT_EQ(s.speeds[1], 40000);
  EXPECT_EQ(s.firstIndex[1], 30);
  EXPECT_EQ(s.lastIndex[0], 29);
  EXPECT_EQ(s.lastNumber[0], 30);
  EXPECT_EQ(s.firstNumber[1], 1);
  EXPECT_TRUE(s.setsNumberedFromOne);
  EXPECT_EQ(s.lastNumber[ScanSelection::kAllSets], 60);  // first + count - 1

  ScanSelectModel model;
  EXPECT_EQ(model.ModelBuild(s), 31 + 30);  // one per step of the numbers, one for the new set
  // Set 1 begins at index 30, so its number 5 is index 30 + 4.
  EXPECT_EQ(model.ScanIndexFind(1, 5), 34);
  EXPECT_EQ(model.ScanIndexFind(ScanSelection::kAllSets, 5), 4);  // the first scan keeps a shared key
  EXPECT_EQ(model.ScanIndexFind(0, 31), -1);
  EXPECT_EQ(model.SpeedSetScanRange(1), std::make_pair(1, 30));
  // The model's range holds the smallest and largest scan number present, 1 and 30, unlike the
  // selection's lastNumber for all sets, which is 60.
  EXPECT_EQ(model.SpeedSetScanRange(ScanSelection::kAllSets), std::make_pair(1, 30));
  // An unknown set gives a range whose end lies before its start, so a loop over it does nothing.
  EXPECT_EQ(model.SpeedSetScanRange(21), std::make_pair(0, -1));
  // The active set covers indices 30 to 59. Index 60 is past the last scan: it belongs to no set
  // and counts as bad, so it cannot be chosen.
  EXPECT_TRUE(model.IsInActiveSet(30));
  EXPECT_FALSE(model.IsInActiveSet(29));
  EXPECT_FALSE(model.IsInActiveSet(60));
  EXPECT_TRUE(model.IsBad(60));
  EXPECT_EQ(model.ScanNumberOf(-1), -1);
}

TEST(ScanSelection, TwentyOneSpeedChangesEndInTheLastSet) {
  std::vector<int> speeds;
  for (int k = 0; k < 22; ++k) speeds.push_back(10000 + 1000 * k);
  CellScanData2 run = NumberedRun(Range(1, 22), speeds);
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 0, words, {}, false, nullptr, 10);
  // There is room for 20 sets. The 22 speeds would need 22, so the scans at indices 19, 20 and 21
  // share the last set although their speeds differ.
  EXPECT_EQ(s.setCount, 20);
  EXPECT_EQ(s.firstIndex[19], 19);
  EXPECT_EQ(s.lastIndex[19], 21);
  EXPECT_EQ(s.lastNumber[19], 22);
}

TEST(ScanSelection, EquilibriumOffersOnlyItsDataScans) {
  CellScanData2 run = NumberedRun(Range(1, 12), std::vector<int>(12, 20000));
  BlankInfo info;
  info.nDataScans = 5;
  std::vector<uint32_t> words(307);
  ScanSelection s;
  // Only the first five of the twelve scans are data scans, so count, last number and last index
  // all stop there.
  s.Init(run, 0, words, {}, true, &info, 0);
  EXPECT_EQ(s.scanCount, 5);
  EXPECT_EQ(s.lastScanNumber, 5);
  EXPECT_EQ(s.lastIndex[0], 4);
  info.nDataScans = 40;  // more than the run holds: never beyond its scans
  // Init runs on a selection that is already filled, so it has to replace the earlier count of 5.
  s.Init(run, 0, words, {}, true, &info, 0);
  EXPECT_EQ(s.scanCount, 12);
}

TEST(ScanSelection, BadMarksAndSelectedBits) {
  CellScanData2 run = NumberedRun(Range(1, 300), std::vector<int>(300, 20000));
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 0, words, {3}, false, nullptr, 0);
  EXPECT_EQ(s.SelectedBitSet(3, true), 0);
  EXPECT_FALSE(s.IsSelected(3));  // bad scans are never selected
  // The return value is the bit as it was before the call: 0 the first time, 1 when the scan was
  // already selected.
  EXPECT_EQ(s.SelectedBitSet(4, true), 0);
  EXPECT_EQ(s.SelectedBitSet(4, true), 1);
  // The selection writes straight into the caller's words. Bit 4 alone is set, so the refused bad
  // scan 3 left no trace.
  EXPECT_EQ(words[0], 1u << 4);
  EXPECT_EQ(s.SelectedBitSet(300, true), 0);  // outside the scans
  EXPECT_EQ(s.SelectedBitSet(-1, true), 0);

  // Scan 3 is bad from the start, so these 199 marks fill the list to its limit of 200.
  for (int k = 0; k < 199; ++k) EXPECT_TRUE(s.BadMarkSet(100 + k, true));
  EXPECT_EQ(s.badScans.size(), 200u);
  EXPECT_TRUE(s.BadMarkSet(100, true));   // already bad: nothing to add
  EXPECT_FALSE(s.BadMarkSet(10, true));   // the 201st
  EXPECT_FALSE(s.badScans.contains(10));
  // Taking one mark away frees a place, and scan 10, refused before, is now accepted.
  EXPECT_TRUE(s.BadMarkSet(100, false));
  EXPECT_TRUE(s.BadMarkSet(10, true));
}

TEST(ScanSelection, NoBitBeyondTheWords) {
  std::vector<int> numbers = Range(1, 9830);
  CellScanData2 run = NumberedRun(numbers, std::vector<int>(numbers.size(), 20000));
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 0, words, {}, false, nullptr, 0);
  // 307 words of 32 bits hold 9,824 scans, so index 9823 is the last with a bit, and the last six
  // of the 9,830 scans have none.
  EXPECT_EQ(s.SelectedBitSet(9823, true), 0);
  EXPECT_TRUE(s.IsSelected(9823));
  EXPECT_EQ(s.SelectedBitSet(9824, true), 0);  // the 9,825th scan has no bit
  EXPECT_FALSE(s.IsSelected(9824));
}

TEST(ScanSelection, StrideFound) {
  struct Case {
    std::vector<int> selected;
    int first, step, last;
  };
  // A step of 0 means that the spacing is uneven; first and last still give the outermost selected
  // scans. A single scan counts as step 1, and an empty selection gives -1 for both ends.
  const std::vector<Case> cases = {
      {{3, 6, 9, 12}, 3, 3, 12}, {{1, 2, 5}, 1, 0, 5}, {{7}, 7, 1, 7}, {{}, -1, 0, -1},
      {{3, 6, 9, 13}, 3, 0, 13}, {{0, 1, 2, 3}, 0, 1, 3}, {{2, 4, 5}, 2, 0, 5},
  };
  CellScanData2 run = NumberedRun(Range(1, 20), std::vector<int>(20, 20000));
  for (const Case& c : cases) {
    std::vector<uint32_t> words(307);
    // One word is enough because the indices used here are below 32.
    for (int k : c.selected) words[0] |= 1u << k;
    ScanSelection s;
    s.Init(run, 0, words, {}, false, nullptr, 0);
    // No case expects a step of -5 or a last of 19, so a result left unwritten would show.
    int first = 0, step = -5, last = 19;
    s.SelectedStrideFind(20, first, step, last);
    EXPECT_EQ(first, c.first) << ::testing::PrintToString(c.selected);
    EXPECT_EQ(step, c.step) << ::testing::PrintToString(c.selected);
    EXPECT_EQ(last, c.last) << ::testing::PrintToString(c.selected);
  }
}

TEST(ScanSelectModel, PositionsFollowTheScanNumbers) {
  std::vector<int> numbers = Range(3, 50);
  const std::vector<int> later = Range(200, 220);
  numbers.insert(numbers.end(), later.begin(), later.end());
  CellScanData2 run = NumberedRun(numbers, std::vector<int>(numbers.size(), 20000));
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 0, words, {}, false, nullptr, 0);
  EXPECT_FALSE(s.setsNumberedFromOne);
  EXPECT_EQ(s.largestScanNumber, 220);
  ScanSelectModel model;
  // The gap between 50 and 200 is counted too: the result is the largest scan number plus one.
  EXPECT_EQ(model.ModelBuild(s), 221);
  model.BoxMapSize(230);
  // Scan index 0 has number 3 and so goes to box 2. The selection has no bad scans, so the mark
  // read back below comes from the third argument.
  model.ScanBoxAssign(0, 2, true);
  EXPECT_EQ(model.ScanOfBox(2), 0);
  EXPECT_EQ(model.BoxOf(0), 2);
  EXPECT_TRUE(model.IsBad(0));
  model.ScanBoxAssign(0, 400, false);  // a box beyond the map is not stored
  EXPECT_EQ(model.ScanOfBox(400), -1);
}

}  // namespace
// Check boxes show at most 1,000 scans: beyond, "always check boxes" refuses
// and the size-dependent choice takes the grid.
TEST(ScanDialogFor, ChoiceAndSize) {
  // The first argument is the user's choice: 0 always takes check boxes, 1 always the grid, and 2
  // decides by the number of scans.
  EXPECT_EQ(ScanDialogFor(0, 1000), ScanDialogKind::CheckBoxes);
  EXPECT_EQ(ScanDialogFor(0, 1001), ScanDialogKind::TooMany);
  EXPECT_EQ(ScanDialogFor(1, 10), ScanDialogKind::Grid);
  EXPECT_EQ(ScanDialogFor(2, 1000), ScanDialogKind::CheckBoxes);
  EXPECT_EQ(ScanDialogFor(2, 1001), ScanDialogKind::Grid);
  EXPECT_EQ(ScanDialogTooManyText(1200),
            "This data set has 1200 scans; only 1000 can be selected using your choice of scan selection method.");
}

}  // namespace brunvel
