/*
 * Decides whether a window has been painted from a grab of the screen at its place, measured again
 * until few enough pixels are black or the wait runs out.
 */
#include "tests/support/gui/window_system_pixels.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel::testing {

namespace {

// Generous: the server draws late on a machine busy with other tests.
constexpr int kDrawingWaitMilliseconds = 30000;

// The share of the window's pixels on the screen that are pure black.
double BlackShare(const QWidget& window) {
  const QRect inside = window.geometry();
  // Window geometry is in global coordinates, while the grab counts from the screen's own corner,
  // which need not be at 0,0.
  const QRect onScreen = inside.translated(-window.screen()->geometry().topLeft());
  const QImage image =
      window.screen()->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()).toImage();
  // An empty grab counts as fully black, so the wait goes on and the division below never meets
  // zero.
  if (image.isNull() || image.width() * image.height() == 0) return 1.0;
  long black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) black += (image.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
  return static_cast<double>(black) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace

::testing::AssertionResult DrawnOnTheServer(const QWidget& window) {
  double share = 1.0;
  // For 10000 pixels, 5000 black ones pass and 5001 do not; share keeps the last measurement for
  // the failure text.
  if (SettleUntil([&] { return (share = BlackShare(window)) <= 0.5; }, kDrawingWaitMilliseconds))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << window.metaObject()->className() << " \""
                                       << window.windowTitle().toStdString() << "\" shows "
                                       << static_cast<int>(share * 100) << " % black pixels on the X server";
}

}  // namespace brunvel::testing
