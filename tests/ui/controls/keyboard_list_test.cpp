// The keyboard list: clipboard commands, cell style rules and the list helpers.
#include "ui/controls/keyboard_list.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "tests/support/gui/window_test_kit.h"

namespace {

using brunvel::testing::KeyClick;

class KeyboardListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.setColumnCount(2);
    list_.setHorizontalHeaderLabels({"Name", "A caption longer than thirty characters"});
    for (int row = 0; row < 3; ++row) {
      list_.insertRow(row);
      list_.setItem(row, 0, new QTableWidgetItem(QString("run%1").arg(row)));
      list_.setItem(row, 1, new QTableWidgetItem(QString::number(row * 1.5)));
    }
  }
  std::vector<int32_t> Selected() {
    std::vector<int32_t> rows;
    list_.SelectionGet(rows);
    return rows;
  }
  CListCtrlKeyboard list_;
};

TEST_F(KeyboardListTest, CtrlCCopiesCaptionsAndSelectedRows) {
  KeyClick(&list_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Name\tA caption longer than thirty \r\n");

  list_.selectRow(2);
  list_.selectionModel()->select(list_.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 2}));
  KeyClick(&list_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Name\tA caption longer than thirty \r\nrun0\t0\r\nrun2\t3\r\n");

  KeyClick(&list_, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(KeyboardListTest, CtrlVAppendsOneSelectedRowPerLine) {
  list_.clearSelection();
  QGuiApplication::clipboard()->setText("a\nb");
  KeyClick(&list_, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(list_.rowCount(), 5);
  EXPECT_EQ(list_.item(3, 0)->text(), "*P3*a");
  EXPECT_EQ(list_.item(4, 0)->text(), "*P4*b");
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4}));

  // CR before LF dropped, empty lines kept, nothing after a final line feed.
  QGuiApplication::clipboard()->setText("x\r\n\r\ny\n");
  KeyClick(&list_, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(list_.rowCount(), 8);
  EXPECT_EQ(list_.item(5, 0)->text(), "*P5*x");
  EXPECT_EQ(list_.item(6, 0)->text(), "*P6*");
  EXPECT_EQ(list_.item(7, 0)->text(), "*P7*y");
}

TEST_F(KeyboardListTest, PastedRowLongerThanARowHoldsIsCut) {
  QGuiApplication::clipboard()->setText(QString(600, 'z'));
  KeyClick(&list_, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(list_.rowCount(), 4);
  const QString text = list_.item(3, 0)->text();
  EXPECT_EQ(text.size(), CListCtrlKeyboard::kPastedRowLength);
  EXPECT_EQ(text, "*P3*" + QString(CListCtrlKeyboard::kPastedRowLength - 4, 'z'));
}

TEST_F(KeyboardListTest, FirstApplyingRuleWinsAndRulesAreNotDoubled) {
  const COLORREF defaultText = list_.OnGetCellTextColor(0, 0);
  list_.CellStyleAdd(CListCtrlKeyboard::kTextColour, 2, -1, COLORREF{0x0000FF});
  list_.CellStyleAdd(CListCtrlKeyboard::kTextColour, 2, 0, COLORREF{0x00FF00});
  ASSERT_EQ(list_.cellStyles().size(), 1u);
  EXPECT_EQ(list_.cellStyles()[0].scope, CListCtrlKeyboard::kRow);
  EXPECT_EQ(list_.OnGetCellTextColor(2, 1), 0x0000FFu);
  EXPECT_EQ(list_.OnGetCellTextColor(1, 1), defaultText);
  list_.CellStyleRemove(CListCtrlKeyboard::kTextColour, 2, 0);
  EXPECT_TRUE(list_.cellStyles().empty());

  list_.CellStyleAdd(CListCtrlKeyboard::kBackground, -1, 1, COLORREF{0x123456});
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list_.OnGetCellBkColor(row, 1), 0x123456u);
  EXPECT_NE(list_.OnGetCellBkColor(0, 0), 0x123456u);
  list_.CellStyleAdd(CListCtrlKeyboard::kBackground, 1, 1, COLORREF{0x654321});  // already coloured by the column rule
  EXPECT_EQ(list_.OnGetCellBkColor(1, 1), 0x123456u);
  list_.CellStyleAdd(CListCtrlKeyboard::kBackground, -1, -1, COLORREF{0x111111});  // a cell rule for no cell
  EXPECT_EQ(list_.cellStyles().back().scope, CListCtrlKeyboard::kCell);
  EXPECT_EQ(list_.OnGetCellBkColor(0, 0), list_.OnGetCellBkColor(2, 0));

  QFont bold = list_.font();
  bold.setBold(true);
  list_.CellStyleAdd(CListCtrlKeyboard::kFont, 0, 1, bold);
  EXPECT_TRUE(list_.OnGetCellFont(0, 1).has_value());
  EXPECT_FALSE(list_.OnGetCellFont(0, 0).has_value());
  list_.show();
  brunvel::testing::Screenshot(list_, "keyboard_list");
}

TEST_F(KeyboardListTest, OneColumnCopyAndColumnSizes) {
  list_.selectRow(1);
  ASSERT_TRUE(ListCtrlSelectionCopy(list_));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "run1\n");

  // Column 0 is sized by a long cell, column 1 by its long caption.
  const QString longName = "a run name far wider than its caption";
  list_.item(1, 0)->setText(longName);
  list_.setColumnWidth(0, 5);
  list_.setColumnWidth(1, 5);
  list_.ColumnsAutoSize();
  const QFontMetrics metrics(list_.font());
  EXPECT_GE(list_.columnWidth(0), metrics.horizontalAdvance(longName));
  EXPECT_GE(list_.columnWidth(1), metrics.horizontalAdvance("A caption longer than thirty characters"));
}

TEST(ComboBoxDropWidthFit, DropDownIsTheWiderOfComboAndWidestItemPlus47) {
  QWidget parent;
  QComboBox combo(&parent);
  combo.resize(200, 24);
  const QFontMetrics metrics(parent.font());
  combo.addItem("x");
  ComboBoxDropWidthFit(combo, parent);
  EXPECT_EQ(combo.view()->minimumWidth(), 200);
  const QString wide(60, 'W');
  combo.addItem(wide);
  ComboBoxDropWidthFit(combo, parent);
  EXPECT_EQ(combo.view()->minimumWidth(), std::max(200, metrics.horizontalAdvance(wide) + 47));
  EXPECT_GT(combo.view()->minimumWidth(), 200);
}

TEST(OwnerDrawItemTextDraw, FillsWithHighlightWhenSelectedElseWithTheGivenBackground) {
  QImage image(100, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  OwnerDrawItemTextDraw(painter, QRect(0, 0, 100, 10), 0, false, "a\tb", 4, 0x000000, 0x00FF00, nullptr);
  OwnerDrawItemTextDraw(painter, QRect(0, 10, 100, 10), 1, true, "c", 4, 0x000000, 0x00FF00, nullptr);
  painter.end();
  EXPECT_EQ(image.pixelColor(99, 0), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(99, 19), QGuiApplication::palette().color(QPalette::Highlight));
}

}  // namespace
