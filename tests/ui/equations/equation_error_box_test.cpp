// The error box of an equation of 8,801 characters (4,400 nested
// parentheses) as the program's message box draws it, on each screen the
// window-fit tests run on: wholly on the screen, without scroll bars, the
// reason in sight.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>

#include <string>

#include "equations/eqn_services.h"
#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

using testing::Settle;

TEST(WindowFitEquationErrorBox, ALongEquationsReasonShowsWithoutScrolling) {
  std::string equation;
  for (int k = 0; k < 4400; ++k) equation += '(';
  equation += "1";
  for (int k = 0; k < 4400; ++k) equation += ')';
  ASSERT_EQ(equation.size(), 8801u);
  const EquationBoxesQuiet quiet;
  EqnSymbolsClear();
  int32_t position = 1;
  ExprValue value;
  ExprToken terminator;
  std::string text;
  EqnEvaluateText(equation + "@", 1, position, value, terminator, text);
  ASSERT_FALSE(text.empty()) << "an equation without a target was taken";
  const std::string reason = text.substr(text.rfind('\n') + 1);

  QMessageBox box(QMessageBox::Critical, "Brunvel", QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel);
  box.show();
  Settle();
  testing::Screenshot(box, "equation_error_box_" + testing::ScreenName());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(box.frameGeometry())) << "the box reaches beyond the screen";
  for (const QScrollBar* bar : box.findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible()) << "the box scrolls";
  bool reasonShown = false;
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    if (!label->isVisible() || !label->text().contains(QString::fromStdString(reason))) continue;
    reasonShown = label->visibleRegion().boundingRect() == label->rect();
  }
  EXPECT_TRUE(reasonShown) << "the reason \"" << reason << "\" is not in sight";
}

}  // namespace
}  // namespace brunvel
