// The grid layer: fixed first row and column, drop-down cells edited through
// a combo box, check cells, and sizing a grid to a sample text.
#include "ui/controls/grid_ctrl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

TEST(GridCtrl, FixedCellsAreNeverEditedAndDropDownCellsEditThroughAList) {
  CGridCtrl grid;
  grid.SetGridSize(3, 3);
  grid.show();
  EXPECT_TRUE(grid.CellReadOnly(0, 1));
  EXPECT_TRUE(grid.CellReadOnly(2, 0));
  EXPECT_FALSE(grid.CellReadOnly(1, 1));
  EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);

  grid.SetComboCell(1, 1, {"Fit", "Hold"});
  grid.SetCellText(1, 1, "Fit");
  grid.setCurrentCell(1, 1);
  grid.editItem(grid.item(1, 1));
  auto* combo = grid.viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "Fit");
  combo->setCurrentIndex(1);
  int ended = 0;
  QObject::connect(&grid, &CGridCtrl::endLabelEdit, [&](int row, int column) { ended += row * 10 + column; });
  testing::KeyClick(combo, Qt::Key_Return);
  testing::Settle();
  EXPECT_EQ(grid.CellText(1, 1), "Hold");
  EXPECT_EQ(ended, 11);

  grid.SetCheckCell(2, 2, true);
  EXPECT_TRUE(grid.CellChecked(2, 2));
  grid.SetCellReadOnly(2, 2, true);
  EXPECT_FALSE(grid.item(2, 2)->flags() & Qt::ItemIsUserCheckable);
}

TEST(GridCtrl, FitToTextSizesColumnsFromTheThirdOnAndNeverGrowsTaller) {
  QDialog dialog;
  CGridCtrl grid(&dialog);
  grid.setGeometry(10, 10, 100, 400);
  const QFont font(QStringLiteral("Microsoft Sans Serif"), 10);
  GridCtrlFitToText(dialog, grid, 4, 4, font, QStringLiteral("Time to wait, sec"), false);
  const int sample = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("Time to wait, sec"));
  EXPECT_EQ(grid.columnWidth(2), sample);
  EXPECT_EQ(grid.columnWidth(3), sample);
  EXPECT_EQ(grid.rowCount(), 4);
  EXPECT_LT(grid.height(), 400);
  EXPECT_EQ(grid.y(), 10);
  EXPECT_EQ(grid.CellColour(1, 1), QColor(Qt::white));
  EXPECT_TRUE(grid.isEnabled());

  CGridCtrl centred(&dialog);
  centred.setGeometry(10, 10, 100, 400);
  GridCtrlFitToText(dialog, centred, 2, 3, std::nullopt, QStringLiteral("x"), true);
  EXPECT_EQ(centred.y(), 10 + (400 - centred.height()) / 2);

  CGridCtrl low(&dialog);
  low.setGeometry(10, 10, 100, 30);
  GridCtrlFitToText(dialog, low, 20, 3, std::nullopt, QStringLiteral("x"), false);
  EXPECT_EQ(low.height(), 30);  // never higher than it was
}

}  // namespace
}  // namespace brunvel
