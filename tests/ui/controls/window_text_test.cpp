#include "ui/controls/window_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(WindowTextGet, ExchangesBothWays) {
  QLineEdit edit;
  std::string text = "12.5";
  WindowTextGet(false, edit, text);
  EXPECT_EQ(edit.text(), "12.5");
  edit.setText(QString("ab") + QChar(0) + "cd");
  WindowTextGet(true, edit, text);
  EXPECT_EQ(text, "ab");

  QPushButton button("OK");
  WindowTextGet(true, button, text);
  EXPECT_EQ(text, "OK");
  QLabel label;
  text = "caption";
  WindowTextGet(false, label, text);
  EXPECT_EQ(label.text(), "caption");
}

// A value longer than its box (a loaded concentration of 0.791567446 in a box
// seven characters wide) shows its leading digits, not its tail: ".791567446"
// would read as another number.
TEST(WindowTextGet, ALongValueShowsItsStartInANarrowBox) {
  QLineEdit edit;
  edit.setFixedWidth(edit.fontMetrics().horizontalAdvance("0.79156") + 8);
  edit.show();
  std::string text = "0.791567446";
  WindowTextGet(false, edit, text);
  edit.grab();  // the box scrolls its text as it paints
  EXPECT_EQ(edit.cursorPositionAt(QPoint(edit.contentsRect().left() + 3, edit.height() / 2)), 0);
}

TEST(WindowTextString, TextAndItsLength) {
  QLineEdit edit;
  edit.setText("Cell 1");
  std::string text = "stale";
  EXPECT_EQ(WindowTextString(edit, text), 6);
  EXPECT_EQ(text, "Cell 1");
  const std::string longText(250, 'x');  // longer than a short text of 99 characters
  edit.setText(QString::fromStdString(longText));
  EXPECT_EQ(WindowTextString(edit, text), 250);
  EXPECT_EQ(text, longText);
  edit.clear();
  EXPECT_EQ(WindowTextString(edit, text), 0);
  EXPECT_EQ(text, "");
}

}  // namespace
