// The grid editor's rules: opening texts by kind and data index, an integer
// outside its choice list, states kept, read-back by kind, right-click states,
// the derived mark, and the layout arithmetic.
#include "screens/developer/grid_table_model.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// Columns: 1 text (index 0), 2 integer (1), 3 real (2), 4 choice (0, list 0), 5 check (1).
GridTable Table() {
  GridTable table(3, 6, 2, 2, 3, 1);
  const int32_t kinds[] = {kGridText, kGridText, kGridInteger, kGridReal, kGridChoice, kGridCheck};
  // A data index selects the slot within the row's array for that kind, so an integer and a check
  // column may both use 1 without sharing a value. The states array is indexed the same way
  // whatever the kind: columns 1 and 4 share states[0], columns 2 and 5 share states[1].
  const int32_t indices[] = {0, 0, 1, 2, 0, 1};
  for (size_t k = 0; k < 6; ++k) {
    table.columnSpecs[k].kind = kinds[k];
    table.columnSpecs[k].dataIndex = indices[k];
  }
  table.choiceLists[0].entries = {"Fit", "Hold", "Derive"};
  GridRowData& row = table.rowData[1];
  row.texts = {"name"};
  // Slot 0 belongs to the choice column and counts entries from 0, so 2 is Derive; slot 1 is the
  // plain integer 42.
  row.integers = {2, 42};
  row.reals = {0.0, 0.0, 1.5e-7};
  row.checks = {false, true};
  row.states = {kGridPlain, kGridStateTwo, kGridReadOnly};
  // Row 2 holds the awkward values: choice 7 in a list of three entries, and an unset real.
  table.rowData[2].integers = {7, -3};
  table.rowData[2].reals = {0.0, 0.0, NO_VALUE};
  table.rowData[2].states = {kGridDerived, kGridPlain, kGridDerived};
  return table;
}

TEST(GridTableModel, CellsOpenByKindAndDataIndex) {
  const GridTable table = Table();
  EXPECT_EQ(GridCellOpen(table, 1, 1).text, "name");
  EXPECT_EQ(GridCellOpen(table, 1, 2).text, "42");
  EXPECT_EQ(GridCellOpen(table, 1, 2).state, kGridStateTwo);
  EXPECT_EQ(GridCellOpen(table, 1, 3).text, "1.5e-7");
  // Read-only follows from the state: both kGridReadOnly here and kGridDerived in row 2 lock the
  // cell.
  EXPECT_TRUE(GridCellOpen(table, 1, 3).readOnly);
  EXPECT_EQ(GridCellOpen(table, 1, 4).text, "Derive");
  EXPECT_TRUE(GridCellOpen(table, 1, 5).checked);
  // A check cell reports its value through checked alone and leaves the text empty.
  EXPECT_EQ(GridCellOpen(table, 1, 5).text, "");
  EXPECT_EQ(GridCellOpen(table, 2, 4).text, "");  // choice 7 is outside the list
  EXPECT_EQ(GridCellOpen(table, 2, 3).text, "");  // unset real
  EXPECT_EQ(GridCellOpen(table, 2, 1).state, kGridDerived);
  EXPECT_TRUE(GridCellOpen(table, 2, 1).readOnly);
}

TEST(GridTableModel, OkStoresByKindAndKeepsEveryState) {
  GridTable table = Table();
  GridCellStore(table, 1, 1, "other", false, kGridPlain);
  // An empty integer text is stored as -1, not 0 and not the old 42.
  GridCellStore(table, 1, 2, "", false, kGridStateOne);
  // The text still carries the star of the derived mark; reading has to stop at the number, giving
  // 2.5.
  GridCellStore(table, 1, 3, "2.5 *", false, kGridReadOnly);
  GridCellStore(table, 1, 4, "Hold", false, kGridPlain);
  // This call must stay after the one for column 2: both write states[1], so its kGridPlain
  // replaces kGridStateOne.
  GridCellStore(table, 1, 5, "", false, kGridPlain);
  const GridRowData& row = table.rowData[1];
  EXPECT_EQ(row.texts[0], "other");
  EXPECT_EQ(row.integers[1], -1);
  EXPECT_EQ(row.states[1], kGridPlain);  // the check column shares data index 1 and came last
  EXPECT_EQ(row.reals[2], 2.5);
  EXPECT_EQ(row.states[2], kGridReadOnly);
  EXPECT_EQ(row.integers[0], 1);
  EXPECT_FALSE(row.checks[1]);
  GridCellStore(table, 2, 3, "[none]", false, kGridDerived);
  EXPECT_EQ(table.rowData[2].reals[2], NO_VALUE);
  // A text that matches no entry of the list is stored as -1, which is outside the list like the 7
  // it replaces.
  GridCellStore(table, 2, 4, "Unknown", false, kGridDerived);
  EXPECT_EQ(table.rowData[2].integers[0], -1);
}

// The first click on a plain cell gives state two, and later clicks alternate between two and one
// without returning to plain. Derived and read-only cells yield no new state.
TEST(GridTableModel, RightClicksSwitchBetweenTheTwoCallerStatesOnly) {
  EXPECT_EQ(GridRightClickState(kGridPlain), kGridStateTwo);
  EXPECT_EQ(GridRightClickState(kGridStateTwo), kGridStateOne);
  EXPECT_EQ(GridRightClickState(kGridStateOne), kGridStateTwo);
  EXPECT_FALSE(GridRightClickState(kGridDerived));
  EXPECT_FALSE(GridRightClickState(kGridReadOnly));
  EXPECT_EQ(GridDerivedMark("1.5"), "1.5 *");
  // Marking twice must not add a second star.
  EXPECT_EQ(GridDerivedMark("1.5 *"), "1.5 *");
}

TEST(GridTableModel, LayoutWidensNarrowColumnsAndShowsAtMostTheWantedRows) {
  GridLayoutInput input;
  input.columnWidths = {40, 61, 120};
  input.rowsWanted = 25;
  input.rows = 30;
  input.rowHeight = 20;
  input.dialogWidth = 500;
  input.dialogHeight = 400;
  input.gridWidth = 300;
  input.gridHeight = 200;
  GridLayout layout = GridLayoutFit(input);
  EXPECT_EQ(layout.columnWidths, (std::vector<int>{60, 61, 120}));
  // 241 is the sum of the widths after 40 was raised to 60.
  EXPECT_EQ(layout.gridWidth, 5 + 241 + 16);
  EXPECT_EQ(layout.gridHeight, 25 * 20 + 5);
  EXPECT_EQ(layout.dialogWidth, 500);  // never narrower
  // The dialog grows with the grid: 505 replaces the old 200 and 20 is added, giving 725.
  EXPECT_EQ(layout.dialogHeight, 400 - 200 + 505 + 20);
  input.rows = 5;
  input.columnWidths = {400, 400};
  layout = GridLayoutFit(input);
  // With 5 rows present the 25 wanted no longer matter; the smaller number sets the height.
  EXPECT_EQ(layout.gridHeight, 5 * 20 + 5);
  EXPECT_EQ(layout.dialogWidth, 500 - 300 + 805 + 16);
  EXPECT_EQ(GridRowsFitting(545, 40, 20), 25);
  // A row height of 0 must give no rows instead of dividing by it.
  EXPECT_EQ(GridRowsFitting(545, 40, 0), 0);
}

}  // namespace
}  // namespace brunvel
