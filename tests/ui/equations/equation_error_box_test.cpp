// The error box of an equation of 8,801 characters (4,400 nested
// parentheses) as the program's message box draws it, on each screen the
// window-fit tests run on: wholly on the screen, without scroll bars, the
// reason in sight.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QScreen>
#include <QScrollBar>

#include <string>

#include "equations/eqn_services.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/message_box_window.h"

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

  PromptRequest request;
  request.text = text;
  request.caption = "Brunvel";
  request.buttons = PromptButtons::OkCancel;
  request.icon = PromptIcon::Error;
  MessageBoxWindow box(request, nullptr);
  box.show();
  Settle();
  testing::Screenshot(box, "equation_error_box_" + testing::ScreenName());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(box.frameGeometry())) << "the box reaches beyond the screen";
  const QPlainTextEdit& view = *box.textView();
  EXPECT_FALSE(view.verticalScrollBar()->isVisible()) << "the box scrolls";
  const QTextBlock last = view.document()->lastBlock();
  ASSERT_EQ(last.text().toStdString(), reason);
  QTextCursor end(last);
  end.movePosition(QTextCursor::EndOfBlock);
  EXPECT_LE(view.cursorRect(end).bottom(), view.viewport()->height())
      << "the reason \"" << reason << "\" is not in sight";
}

}  // namespace
}  // namespace brunvel
