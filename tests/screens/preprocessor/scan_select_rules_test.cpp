// The rules of the scan selection dialogs without widgets: grid sizes, boxes
// and tips, the pasted bad-scan list, check-box positions and texts, and the
// selection assistant's fields and strides.
#include <gtest/gtest.h>

#include <vector>

#include "screens/preprocessor/scan_check_layout.h"
#include "screens/preprocessor/scan_grid_layout.h"
#include "screens/preprocessor/scan_select_model.h"
#include "screens/preprocessor/scan_select_stride.h"
#include "screens/preprocessor/scan_selection.h"
#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

// Builds a run of one-point scans numbered upward from first. Each index in setStarts raises the
// speed by 10000 from that scan on, and each index in restartAt sets the numbering back to 1
// there. With (1, 30, {10, 20}, {10, 20}) scans 0-9 run at 10000, 10-19 at 20000 and 20-29 at
// 30000, and each group is numbered 1 to 10.
CellScanData2 NumberedRun(int first, int count, const std::vector<int>& setStarts = {},
                          const std::vector<int>& restartAt = {}) {
  CellScanData2 run = testing::SyntheticCellRun(count, 1, [](int, float) { return 0.0f; });
  int speed = 10000, number = first;
  for (int i = 0; i < count; ++i) {
    // Both lists are applied before the scan is filled in, so a listed index is the first scan of
    // the new set, not the last of the old one. An index of 0 would raise the opening speed
    // without making a second set, yet still be counted in nSpeeds below.
    for (int start : setStarts)
      if (start == i) speed += 10000;
    for (int start : restartAt)
      if (start == i) number = 1;
    run.scans[static_cast<size_t>(i)].params.speedRpm = speed;
    run.scans[static_cast<size_t>(i)].params.scanNum = static_cast<int16_t>(number++);
  }
  // One more set than there are changes; this holds because each listed start is a different index
  // above 0.
  run.cellInfo.nSpeeds = static_cast<uint8_t>(setStarts.size() + 1);
  return run;
}

TEST(ScanGridLayout, SizesByScanCountAndScale) {
  struct Case {
    int scans;
    double scale;
    int perRow, box, rows;
    bool numbered;
  };
  // Rows are the scans divided by the boxes per row, rounded up: 101 scans at 50 per row need 3
  // rows, 2501 at 100 per row need 26. The scale stretches the box edge, so 20 becomes 25 at 1.25.
  for (const Case& c : std::vector<Case>{{100, 1.0, 10, 20, 10, false},
                                         {101, 1.0, 50, 16, 3, false},
                                         {2501, 1.0, 100, 8, 26, false},
                                         {100, 1.25, 10, 25, 10, true}}) {
    // The count is passed twice because here the largest scan number equals the number of scans;
    // the last check of this test lets the two differ.
    const ScanGridLayout layout = GridLayoutCompute(c.scans, c.scans, c.scale);
    EXPECT_EQ(layout.perRow, c.perRow) << c.scans;
    EXPECT_EQ(layout.boxSize, c.box) << c.scans;
    EXPECT_EQ(layout.rows, c.rows) << c.scans;
    EXPECT_EQ(layout.numberedHeaders, c.numbered) << c.scans;
  }
  const ScanGridLayout numbered = GridLayoutCompute(100, 100, 1.25);
  EXPECT_EQ(numbered.headerFont, 60);
  EXPECT_EQ(GridColumnHeaderItems(numbered).front(), " 1\t");
  // Row headers carry the tens and column headers the units: the third row's 20 and the first
  // column's 1 together name scan 21.
  EXPECT_EQ(GridRowHeaderItems(numbered).at(2), "   20\t");
  EXPECT_EQ(GridColumnHeaderItems(GridLayoutCompute(100, 100, 1.0)),
            std::vector<std::string>{"Mouse over to see scan numbers"});
  // A scan number far above the count sizes the grid.
  EXPECT_EQ(GridLayoutCompute(10, 95, 1.0).rows, 10);
}

TEST(ScanGridLayout, BoxesFollowNumbersOrScanOrder) {
  // With false the box is the scan number less one, so number 3 lands in box 2. With true on the
  // next line the box is the scan's index, 50, and its number 200 plays no part.
  EXPECT_EQ(GridBoxOfScan(false, 0, 3, 230), 2);
  EXPECT_EQ(GridBoxOfScan(true, 50, 200, 230), 50);
  EXPECT_EQ(GridBoxOfScan(false, 5, 0, 230), -1);    // scan number 0 or below: no box
  EXPECT_EQ(GridBoxOfScan(false, 5, 231, 230), -1);  // beyond the grid: skipped
}

TEST(ScanGridLayout, TipsOfBoxes) {
  // The speed changes at index 30 and set 1 is made active below, so scan index 3 lies outside the
  // active set and index 40 inside it.
  CellScanData2 run = NumberedRun(1, 60, {30});
  std::vector<uint32_t> words(307);
  ScanSelection s;
  s.Init(run, 1, words, {}, false, nullptr, 0);
  ScanSelectModel model;
  model.ModelBuild(s);
  // The map must have its size before scans are assigned, since a box beyond the map is not
  // stored.
  model.BoxMapSize(70);
  model.ScanBoxAssign(3, 3, false);
  model.ScanBoxAssign(40, 40, false);
  EXPECT_EQ(GridBoxTip(model, 3, 70), "Scan 4 10000 RPM (not active speed set)");
  EXPECT_EQ(GridBoxTip(model, 40, 70), "Scan 41 20000 RPM");
  // Box 65 is inside the map of 70 but was given no scan, so the tip names the number it would
  // hold, 65 + 1. Box 70 is one past the last box and has no tip.
  EXPECT_EQ(GridBoxTip(model, 65, 70), "No scan 66 in dataset");
  EXPECT_EQ(GridBoxTip(model, 70, 70), "");
}

TEST(BadScanList, ReadWhole) {
  // Stands in for the model's lookup: scan numbers 1 to 300 give indices 0 to 299, anything else
  // gives -1.
  const auto scanOf = [](int n) { return n >= 1 && n <= 300 ? n - 1 : -1; };
  BadListReading r = BadScanListRead("5 7\t5 400", 1, 300, scanOf);
  // Accepted scans are kept as indices, so numbers 5 and 7 become 4 and 6. The repeated 5 and the
  // unknown 400 go into the warning and do not stop the reading.
  EXPECT_EQ(r.scans, (std::vector<int>{4, 6}));
  EXPECT_EQ(BadListWarning(r, 1, 300),
            "Warning: Your list contains duplicates:\n\n5 \nThe duplicates will be ignored.\n\n"
            "Warning: Your list contains non-existent scans (not in the range 1 - 300):\n\n400 \n"
            "The scans will be ignored.");
  // Reading ends at the first entry that is no number, so 14 is never taken, but what came before
  // x3 is kept. Note the units: scans holds the index 11, while duplicates holds the typed number
  // 12.
  r = BadScanListRead("12 12 x3 14", 1, 300, scanOf);
  EXPECT_TRUE(r.formatError);
  EXPECT_EQ(r.scans, std::vector<int>{11});
  EXPECT_EQ(r.duplicates, std::vector<int>{12});
  EXPECT_TRUE(BadScanListRead("40000", 1, 300, scanOf).formatError);  // no 16-bit number
  // A leading minus sign standing alone asks for all marks to be cleared, even with a number after
  // it.
  EXPECT_TRUE(BadScanListRead("- 5", 1, 300, scanOf).clearAll);
  EXPECT_EQ(BadListWarning(BadScanListRead("1 2", 1, 300, scanOf), 1, 300), "");
}

TEST(CheckLayout, PositionsRowsAndBlocks) {
  // Positions count from a base that is a multiple of ten, so that each row starts on a round
  // number. From 7 to 42 the base is 0 and the rows start at 0, 10, 20, 30 and 40.
  CheckLayout l = CheckLayoutCompute(7, 42);
  EXPECT_EQ(l.base, 0);
  EXPECT_EQ(l.firstPosition, 7);
  EXPECT_EQ(l.lastPosition, 42);
  EXPECT_EQ(l.rowCount, 5);  // rows 0 to 40: scan 42 sits in the row of 40
  l = CheckLayoutCompute(1001, 1100);
  EXPECT_EQ(l.base, 1000);
  // Less the base of 1000 the scans take positions 1 to 100, and position 100 opens an eleventh
  // row.
  EXPECT_EQ(l.rowCount, 11);
  l = CheckLayoutCompute(1, 260);
  EXPECT_EQ(l.rowCount, 27);
  // A block holds 25 rows of ten, 250 positions. Position 255 is therefore 5 into the second
  // block: block 1, row 0, column 5.
  const CheckCell cell = CheckCellOf(255);
  EXPECT_EQ(cell.block, 1);
  EXPECT_EQ(cell.row, 0);
  EXPECT_EQ(cell.column, 5);
  // The base is rounded down, not towards zero; a base of 0 would leave scan -5 with a negative
  // position.
  EXPECT_EQ(CheckLayoutCompute(-5, 3).base, -10);

  // Left edge 100, top edge 50, columns 20 wide, rows 16 high and blocks 240 apart. In the next
  // check x is 285 from the left edge: one block, then 45, which is column 2; y is in row 3,
  // giving 282.
  const CheckGeometry g{100, 50, 20, 16, 240};
  EXPECT_EQ(CheckPositionAt(g, 100 + 240 + 45, 50 + 16 * 3 + 2), 250 + 30 + 2);
  EXPECT_EQ(CheckPositionAt(g, 99, 60), -1);
  EXPECT_EQ(CheckPositionAt(g, 120, 50 + 16 * 25), -1);  // below the 25 rows
  const CheckCell blank = BlankCellOf(1, 23, 9);
  EXPECT_EQ(blank.block, 2);
  EXPECT_EQ(blank.row, 1);
  EXPECT_EQ(blank.column, 2);
}

TEST(CheckLayout, Texts) {
  EXPECT_EQ(CheckInstructions("", 1, 0, 20000, 1, 10),
            "Right-click on a data scan to mark it bad, or to change it from bad to good.");
  // The caret stands for the standard sentence, and the caller's text follows it. The speed-set
  // note is added because the run has three sets and only one is active.
  EXPECT_EQ(CheckInstructions("^\nStored elsewhere.", 3, 1, 30000, 11, 20),
            "Right-click on a data scan to mark it bad, or to change it from bad to good.\nStored elsewhere.\n\n"
            "You can only choose scans in the active speed set (30000 RPM, scans 11-20). To access all speed sets "
            "at once, set Preferences/Preprocessor/For selecting scans to plot to \"Use grid always\".");
  // No speed-set note here although there are three sets: with 20 as the active set the choice is
  // not held to one speed.
  EXPECT_EQ(CheckInstructions("", 3, 20, 0, 1, 30),
            "Right-click on a data scan to mark it bad, or to change it from bad to good.");
  EXPECT_EQ(BlankInformationText(true, 0),
            "This is an equilibrium run. Data scans to be plotted are selected in the Preprocessor, and scans to be "
            "fit are selected on the control screen.\n\nNo blanks were found in this cell data file. Use the "
            "Preprocessor to add them if desired.");
  EXPECT_EQ(BlankInformationText(false, 4),
            "This is an equilibrium run. Data scans to be fit may be selected here. Blanks to be used are selected "
            "only in the Preprocessor. The average of the selected blanks is used to correct the data scans.");
  EXPECT_EQ(BadMarkQuestion(12, true), "Scan 12 is now marked BAD; do you want to change it to GOOD?");
}

// Keeps a run, its selected bits and everything built on them together, because the selection goes
// on using the words handed to Init. The members it depends on are declared first and so outlive
// it.
struct AssistantFixture {
  CellScanData2 run;
  std::vector<uint32_t> words = std::vector<uint32_t>(307);
  ScanSelection selection;
  ScanSelectModel model;
  AssistantStore store;
  AssistantFixture(CellScanData2 r, int active, std::vector<int> selected) : run(std::move(r)) {
    // Scan k is bit k % 32 of word k / 32; scan 33, for example, is bit 1 of word 1.
    for (int k : selected) words[static_cast<size_t>(k / 32)] |= 1u << (k % 32);
    selection.Init(run, active, words, {}, false, nullptr, 0);
    model.ModelBuild(selection);
    // The store is filled last, as it takes its contents from the initialised selection.
    AssistantStoreFill(store, selection);
  }
};

TEST(SelectionAssistant, OpeningFields) {
  // Indices 3, 6, 9 and 12 are scan numbers 4, 7, 10 and 13. The spacing is even, so the fields
  // open with that stride.
  AssistantFixture even(NumberedRun(1, 20), 0, {3, 6, 9, 12});
  AssistantFields f = AssistantFieldsFor(even.store, 0, even.selection, even.model);
  EXPECT_EQ(f.start, 4);
  EXPECT_EQ(f.step, 3);
  EXPECT_EQ(f.end, 13);
  EXPECT_EQ(f.lower, 1);
  EXPECT_EQ(f.upper, 20);
  EXPECT_EQ(f.count, 20);

  // Gaps of 1 and 3 make no stride, so the fields fall back to every scan of the range, 1 to 20.
  AssistantFixture uneven(NumberedRun(1, 20), 0, {1, 2, 5});
  f = AssistantFieldsFor(uneven.store, 0, uneven.selection, uneven.model);
  EXPECT_EQ(f.start, 1);
  EXPECT_EQ(f.step, 1);
  EXPECT_EQ(f.end, 20);

  // The selected indices are evenly spaced, yet with all sets active the fields open on the whole
  // run, from set 0 to set 2.
  AssistantFixture all(NumberedRun(1, 30, {10, 20}), ScanSelection::kAllSets, {12, 14, 16});
  f = AssistantFieldsFor(all.store, 0, all.selection, all.model);
  EXPECT_EQ(f.start, 1);
  EXPECT_EQ(f.end, 30);
  EXPECT_EQ(f.startSet, 0);
  EXPECT_EQ(f.endSet, 2);
}

TEST(SelectionAssistant, StridesFromTypedFields) {
  AssistantFixture a(NumberedRun(1, 50), 0, {});
  // A step of 0 is raised to 1, since a stride that does not advance would never end. Typed
  // numbers 1 and 50 come back as indices 0 and 49.
  StrideChoice c = StrideFromFields(a.model, 1, 0, 50, -1, -1);
  EXPECT_EQ(c.step, 1);
  EXPECT_EQ(c.first, 0);
  EXPECT_EQ(c.last, 49);
  // The step is cut to the number of scans left, 49 - 4 + 1 = 46, which already leads past the
  // last index.
  c = StrideFromFields(a.model, 5, 1000, 50, -1, -1);  // only the start scan
  EXPECT_EQ(c.first, 4);
  EXPECT_EQ(c.step, 46);
  c = StrideFromFields(a.model, -3, 2, 80, -1, -1);  // limited to the speed set's scans
  EXPECT_EQ(c.startShown, 1);
  EXPECT_EQ(c.endShown, 50);

  // One speed set of three active: the active set limits, whatever the combos say.
  AssistantFixture sets(NumberedRun(1, 30, {10, 20}), 1, {});
  // Set 1 holds numbers 11 to 20, so the typed 1 and 30 are pulled in to its ends and give indices
  // 10 and 19.
  c = StrideFromFields(sets.model, 1, 2, 30, 0, 2);
  EXPECT_EQ(c.startShown, 11);
  EXPECT_EQ(c.endShown, 20);
  EXPECT_EQ(c.first, 10);
  EXPECT_EQ(c.last, 19);

  // All speeds: the combos' sets limit and look up.
  AssistantFixture all(NumberedRun(1, 30, {10, 20}, {10, 20}), ScanSelection::kAllSets, {});
  // Numbers restart in each set here, so a number alone is ambiguous: 1 in set 1 is index 10, and
  // 10 in set 2 is index 29.
  c = StrideFromFields(all.model, 1, 1, 10, 1, 2);
  EXPECT_EQ(c.first, 10);
  EXPECT_EQ(c.last, 29);
  EXPECT_EQ(c.startSet, 1);
  EXPECT_EQ(c.endSet, 2);

  // All speeds, numbers running on across the sets: a number of another set
  // is that scan, and its set is the one shown; a number of no scan is
  // limited to the chosen set.
  AssistantFixture unique(NumberedRun(1, 30, {10, 20}), ScanSelection::kAllSets, {});
  // Set 2 holds 21 to 30, but 5 exists in set 0, so index 4 is taken and the shown end set changes
  // from 2 to 0.
  c = StrideFromFields(unique.model, 1, 1, 5, 0, 2);
  EXPECT_EQ(c.endShown, 5);
  EXPECT_EQ(c.endSet, 0);
  EXPECT_EQ(c.last, 4);
  // Neither 0 nor 45 is a scan, so the start goes to the lower end of set 1, number 11, and the
  // end to the upper end of set 2, number 30.
  c = StrideFromFields(unique.model, 0, 1, 45, 1, 2);
  EXPECT_EQ(c.startShown, 11);
  EXPECT_EQ(c.startSet, 1);
  EXPECT_EQ(c.endShown, 30);
  EXPECT_EQ(c.endSet, 2);
  EXPECT_EQ(c.first, 10);
  EXPECT_EQ(c.last, 29);
}

}  // namespace
}  // namespace brunvel
