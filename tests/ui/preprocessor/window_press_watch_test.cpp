// The press watch offscreen: a press on any control of the watched window is
// told, one in another window is not, and none after the window is gone.
#include "ui/preprocessor/window_press_watch.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

using namespace testing;

TEST(WindowPressWatchTest, APressAnywhereInTheWindowIsToldAndNoneElsewhere) {
  int pressed = 0;
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  auto* button = new QPushButton("Go", window.get());
  auto* edit = new QLineEdit(window.get());
  layout->addWidget(button);
  layout->addWidget(edit);
  new WindowPressWatch(*window, [&pressed] { ++pressed; });
  QWidget other;
  other.resize(100, 100);
  window->show();
  other.show();

  MousePress(button, button->rect().center());
  MouseRelease(button, button->rect().center());
  EXPECT_GE(pressed, 1) << "a press on a button";
  const int afterButton = pressed;
  MousePress(edit, edit->rect().center());
  MouseRelease(edit, edit->rect().center());
  EXPECT_GT(pressed, afterButton) << "a press in an edit box";
  const int inWindow = pressed;
  MousePress(&other, QPoint(10, 10));
  MouseRelease(&other, QPoint(10, 10));
  EXPECT_EQ(pressed, inWindow) << "a press in another window";
  window.reset();
  MousePress(&other, QPoint(10, 10));
  MouseRelease(&other, QPoint(10, 10));
  EXPECT_EQ(pressed, inWindow);
}

}  // namespace
}  // namespace brunvel
