// The grid editor offscreen: cells by kind and data index, state colours and
// read-only cells, right clicks, the "All cells" row, the derived marks and
// footnote, what OK writes back, and the rows the dialog opens showing.
#include "ui/developer/mfc_grid_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/values/core_capacities.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/grid_ctrl.h"

namespace brunvel {
namespace {

using testing::Child;

// Feeds the grid editor a small table, works it with mouse and keyboard events and checks the
// cells, then the table after OK. A cell's state is visible only as its colour: white is plain,
// grey is state one, blue is state two, and yellow covers both derived and read-only cells. Right
// clicks move an editable cell from white to blue, from blue to grey. Edits stay in the grid until
// OK writes them to the table, so the tests can compare the table before and after.
const QColor kWhite(255, 255, 255);
const QColor kGrey(224, 224, 224);
const QColor kBlue(160, 192, 255);
const QColor kYellow(255, 255, 192);

// Extinction coefficients of two species by cell with an "All cells" row,
// a choice column and a check column: rows 1 ("All cells") to 3.
void Fill(MFCGridCtrl& dialog) {
  GridTable& table = dialog.table;
  dialog.title = "Extinction coefficients";
  dialog.instructions = "Right click a value to fit it or hold it constant.";
  dialog.allCells = true;
  table.columnHeaders = {"Cell", "Species 1", "Species 2", "Method", "Use"};
  table.rowHeaders = {"", "All cells", "Cell 1", "Cell 2"};
  const int32_t kinds[] = {kGridText, kGridReal, kGridReal, kGridChoice, kGridCheck};
  for (size_t k = 0; k < 5; ++k) {
    table.columnSpecs[k].kind = kinds[k];
    // The data index picks the entry within the row's array for that kind, so the two real columns
    // read reals[1] and reals[2]. The choice and check columns are set to 0 below because each row
    // holds just one integer and one check.
    table.columnSpecs[k].dataIndex = static_cast<int32_t>(k);
  }
  table.columnSpecs[3].dataIndex = 0;
  table.columnSpecs[4].dataIndex = 0;
  table.choiceLists[0].entries = {"Fit", "Hold"};
  // The first entry of these arrays belongs to the header row and is never copied, since the loop
  // starts at row 1.
  const double first[] = {0.0, 1.5, 1.5, 1.5};
  const double second[] = {0.0, NO_VALUE, 2.25, 3.0};
  const int32_t firstStates[] = {0, kGridPlain, kGridStateOne, kGridStateTwo};
  const int32_t secondStates[] = {0, kGridPlain, kGridDerived, kGridReadOnly};
  for (size_t r = 1; r < 4; ++r) {
    GridRowData& row = table.rowData[r];
    row.reals = {0.0, first[r], second[r]};
    row.states = {kGridPlain, firstStates[r], secondStates[r]};
    // Choices are zero-based: 1 is Hold, while 5 in the last row lies outside the two entries on
    // purpose.
    row.integers = {r == 3 ? 5 : 1};
    row.checks = {r == 2};
  }
}

class MfcGridCtrlTest : public ::testing::Test {
 protected:
  // The table is filled in the constructor, before a test calls show(); the tests read the grid
  // only after that.
  MfcGridCtrlTest() : dialog_(4, 5, 1, 1, 3, 1) { Fill(dialog_); }

  CGridCtrl& grid() { return dialog_.grid(); }
  // The click lands at the centre of the cell as laid out in the viewport, so the dialog must be
  // shown first.
  void RightClick(int row, int column) {
    const QRect cell = grid().visualItemRect(grid().item(row, column));
    testing::MouseClick(grid().viewport(), cell.center(), Qt::RightButton);
  }
  // Types text into a cell as a user would and ends the edit with Return.
  void Edit(int row, int column, const QString& text) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // earlier editors are gone
    grid().setCurrentCell(row, column);
    grid().editItem(grid().item(row, column));
    // Exactly one line edit proves that the cell opened for editing. A failed assertion leaves
    // only this helper, and the calling test goes on.
    const QList<QLineEdit*> editors = grid().viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(editors.size(), 1);
    QLineEdit* editor = editors.front();
    editor->setText(text);
    testing::KeyClick(editor, Qt::Key_Return);
    testing::Settle();
  }

  MFCGridCtrl dialog_;
};

TEST_F(MfcGridCtrlTest, OpensWithCellsByKindStateColoursAndReadOnlyDerivedValues) {
  dialog_.show();
  EXPECT_EQ(dialog_.windowTitle(), "Extinction coefficients");
  EXPECT_TRUE(Child<QLabel>(dialog_, MFCGridCtrl::kInstructionsNote)->isVisible());
  EXPECT_FALSE(Child<QLabel>(dialog_, MFCGridCtrl::kFootnote)->isVisible());
  EXPECT_EQ(grid().CellText(0, 1), "Species 1");
  EXPECT_EQ(grid().CellText(2, 0), "Cell 1");
  EXPECT_EQ(grid().CellText(1, 1), "1.5");
  EXPECT_EQ(grid().CellText(1, 2), "");  // unset
  EXPECT_EQ(grid().CellText(2, 2), "2.25");
  EXPECT_EQ(grid().CellText(2, 3), "Hold");
  EXPECT_EQ(grid().CellText(3, 3), "");  // choice 5 is outside the list
  EXPECT_EQ(grid().ComboEntries(2, 3), (QStringList{"Fit", "Hold"}));
  EXPECT_TRUE(grid().CellChecked(2, 4));
  EXPECT_FALSE(grid().CellChecked(3, 4));
  EXPECT_EQ(grid().CellColour(1, 1), kWhite);
  EXPECT_EQ(grid().CellColour(2, 1), kGrey);
  EXPECT_EQ(grid().CellColour(3, 1), kBlue);
  EXPECT_EQ(grid().CellColour(2, 2), kYellow);
  EXPECT_EQ(grid().CellColour(3, 2), kYellow);
  EXPECT_EQ(grid().CellColour(0, 2), QColor(255, 255, 210));
  EXPECT_TRUE(grid().CellReadOnly(2, 2));
  EXPECT_TRUE(grid().CellReadOnly(3, 2));
  EXPECT_FALSE(grid().CellReadOnly(2, 1));
  // Two cells are yellow but only one is derived; the read-only cell does not count.
  EXPECT_EQ(dialog_.derivedCount(), 1);
  for (int k = 0; k < 5; ++k) EXPECT_GE(grid().columnWidth(k), 60) << k;
}

TEST_F(MfcGridCtrlTest, RightClicksSwitchEditableCellsAndTheAllCellsRowColoursItsColumn) {
  dialog_.show();
  RightClick(3, 2);  // read-only
  EXPECT_EQ(grid().CellColour(3, 2), kYellow);
  // A click in this row sets the whole column to its new colour, whatever the cells had: row 2 was
  // grey and row 3 already blue.
  RightClick(1, 1);  // white "All cells" cell: blue, and so is its column
  EXPECT_EQ(grid().CellColour(1, 1), kBlue);
  EXPECT_EQ(grid().CellColour(2, 1), kBlue);
  EXPECT_EQ(grid().CellColour(3, 1), kBlue);
  RightClick(2, 1);  // blue becomes grey, this cell only
  EXPECT_EQ(grid().CellColour(2, 1), kGrey);
  EXPECT_EQ(grid().CellColour(3, 1), kBlue);
  RightClick(0, 1);  // header
  EXPECT_EQ(grid().CellColour(0, 1), QColor(255, 255, 210));
}

TEST_F(MfcGridCtrlTest, EditsCopyTheAllCellsRowMarkDerivedCellsOnceAndShowTheFootnote) {
  int notified = 0;
  dialog_.allCellsEdited = [&] { ++notified; };
  dialog_.show();
  EXPECT_EQ(grid().CellText(2, 2), "2.25");  // no mark before an edit
  // The first edit is what puts the mark on derived cells, even though its empty text is not
  // copied down.
  Edit(1, 1, "");
  EXPECT_EQ(grid().CellText(2, 1), "1.5");  // an empty "All cells" entry copies nothing
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(grid().CellText(2, 2), "2.25 *");
  auto* footnote = Child<QLabel>(dialog_, MFCGridCtrl::kFootnote);
  EXPECT_TRUE(footnote->isVisible());
  EXPECT_EQ(footnote->text(),
            "* This derived value may change.\nTo see the changes, exit this window and either open it again, or "
            "mouse over an extinction coefficient box.");
  // The column turns blue here, and the value copied by the next edit must leave that colour
  // alone.
  RightClick(1, 1);
  Edit(1, 1, "7.5");
  EXPECT_EQ(grid().CellText(2, 1), "7.5");
  EXPECT_EQ(grid().CellText(3, 1), "7.5");
  EXPECT_EQ(grid().CellColour(2, 1), kBlue);
  // An edit in an ordinary row stays in its own cell, so row 3 keeps 7.5.
  Edit(2, 1, "8");
  EXPECT_EQ(grid().CellText(3, 1), "7.5");
  EXPECT_EQ(grid().CellText(2, 2), "2.25 *");  // marked once however many edits follow
  testing::Screenshot(dialog_, "mfc_grid_ctrl");
}

TEST_F(MfcGridCtrlTest, OkWritesValuesAndStatesBackKeepingReadOnlyStates) {
  dialog_.show();
  Edit(2, 1, "[none]");
  Edit(3, 1, "4.5");
  // The cell starts blue, so one right click makes it grey, which is written back as state one.
  RightClick(3, 1);
  grid().SetCellText(3, 3, "Fit");
  grid().item(3, 4)->setCheckState(Qt::Checked);
  // The copy is taken after all edits and before OK, to show that they have not reached the table
  // yet.
  const GridTable before = dialog_.table;
  EXPECT_EQ(before.rowData[2].reals[1], 1.5);  // nothing changes before OK
  Child<QPushButton>(dialog_, MFCGridCtrl::kOkButton)->click();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  const auto& rows = dialog_.table.rowData;
  EXPECT_EQ(rows[2].reals[1], NO_VALUE);
  EXPECT_EQ(rows[3].reals[1], 4.5);
  EXPECT_EQ(rows[3].states[1], kGridStateOne);
  // Derived and read-only cells share one colour, so their states cannot be recovered from it and
  // must each come back unchanged.
  EXPECT_EQ(rows[2].states[2], kGridDerived);
  EXPECT_EQ(rows[3].states[2], kGridReadOnly);  // state 4 comes back as 4
  // An edit can append a mark to a derived cell's text, but the number must still come back as
  // 2.25.
  EXPECT_EQ(rows[2].reals[2], 2.25);
  // Picking Fit replaces the choice that was outside the list with entry 0.
  EXPECT_EQ(rows[3].integers[0], 0);
  EXPECT_TRUE(rows[3].checks[0]);
}

TEST(MfcGridCtrlLayout, OpensShowingAtMost25RowsAndHidesEmptyInstructions) {
  // One row count lies above the limit of 25 and one below it, so both sides of the minimum are
  // tried.
  for (const int rows : {31, 6}) {
    SCOPED_TRACE(rows);
    MFCGridCtrl dialog(rows, 3, 0, 0, 2, 0);
    dialog.table.columnSpecs[1].kind = kGridReal;
    dialog.table.columnSpecs[1].dataIndex = 1;
    dialog.table.columnSpecs[2].kind = kGridReal;
    dialog.table.columnSpecs[2].dataIndex = 1;
    for (int r = 1; r < rows; ++r) dialog.table.rowData[static_cast<size_t>(r)].reals = {0.0, r * 1.0};
    dialog.show();
    EXPECT_FALSE(Child<QLabel>(dialog, MFCGridCtrl::kInstructionsNote)->isVisible());
    const int rowHeight = dialog.grid().rowHeight(rows - 1);
    // With 31 rows the grid is 25 row heights plus 5 pixels tall; with 6 rows it is 6 row heights
    // plus 5.
    EXPECT_EQ(dialog.grid().height(), std::min(rows, 25) * rowHeight + 5);
    const int width = dialog.width();
    // Asks for a window 100 pixels narrower and three rows taller. The width must not shrink,
    // while the long grid grows from 25 to 28 rows and the short one stays at 6.
    dialog.resize(width - 100, dialog.height() + 3 * rowHeight);
    testing::Settle();
    EXPECT_GE(dialog.width(), width);  // never narrower
    EXPECT_EQ(dialog.grid().height(), std::min(rows, 28) * rowHeight + 5);
  }
}

}  // namespace
}  // namespace brunvel
