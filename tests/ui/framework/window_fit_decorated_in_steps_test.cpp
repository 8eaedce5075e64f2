// A window manager that decorates a window in steps (its borders as it is
// shown, its title bar later, as openbox may on a busy machine): a window as
// tall as the free area, fitted on the frame known first, is fitted again
// when the frame grows, so that it is no taller than the area leaves it.
#include "ui/framework/window_fit.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <string>

#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

using namespace testing;

// Stands in for the window system's frames while it lives: none until the
// test says what the window manager has drawn.
class SteppedDecoration {
 public:
  SteppedDecoration() {
    WindowFrameReportSet([this](const QWidget& window) { return &window == window_ ? frame_ : QMargins(); });
  }
  ~SteppedDecoration() { WindowFrameReportSet({}); }
  // The window manager draws this frame around the window, which is then
  // painted again as after a decoration.
  void Decorate(QWidget& window, const QMargins& frame) {
    window_ = &window;
    frame_ = frame;
    window.update();
  }

 private:
  const QWidget* window_ = nullptr;
  QMargins frame_;
};

TEST(WindowFitDecoratedInStepsTest, AFrameThatGrowsAfterItIsKnownIsFittedOnItAgain) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QMargins borders(1, 1, 1, 1), decorated(4, 28, 4, 4);
  SteppedDecoration decoration;
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("rows that shrink", &dialog));
  // The borders are known as the window shows: it is fitted on them.
  decoration.Decorate(dialog, borders);
  dialog.resize(area.width() / 2, area.height());
  dialog.show();
  ASSERT_TRUE(SettleUntil([&] { return dialog.height() == area.height() - borders.top() - borders.bottom(); }))
      << "fitted on the borders: " << RectText(WindowFrameGeometry(dialog)) << " on the area " << RectText(area);
  decoration.Decorate(dialog, decorated);
  EXPECT_TRUE(SettleUntil([&] { return dialog.height() == area.height() - decorated.top() - decorated.bottom(); }))
      << "the frame " << RectText(WindowFrameGeometry(dialog)) << " is not fitted again on the area " << RectText(area);
}

}  // namespace
}  // namespace brunvel
