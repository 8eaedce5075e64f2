// The gradient progress bar rendered to an image: its bands, the background
// after the filled band, the out-of-range face and the centred text.
#include "ui/fit/gradient_progress_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

const QColor kBackground(10, 200, 30);

QImage Rendered(CGradientProgressCtrl& bar) {
  QImage image(bar.size(), QImage::Format_RGB32);
  // Magenta is a colour no test here expects, so a pixel that render() does not reach fails the
  // comparison instead of passing by chance.
  image.fill(Qt::magenta);
  bar.render(&image);
  return image;
}

// A bar 255 pixels wide from black to red: 255 bands of one pixel, band x red x.
struct BlackToRed : ::testing::Test {
  // The width equals the red difference of 255, so one band is one pixel and a pixel's x is also
  // its expected red value. A change to the size or the end colours breaks that shortcut in the
  // tests below.
  BlackToRed() {
    bar.resize(255, 20);
    bar.SetColours(QColor(0, 0, 0), QColor(255, 0, 0), kBackground, QColor(255, 255, 255));
  }
  CGradientProgressCtrl bar;
};

TEST_F(BlackToRed, TheUpperBoundShowsTheWholeGradient) {
  bar.SetPos(100);
  const QImage image = Rendered(bar);
  // The last pixel, x = 254, expects red 254: the bands count from 0, so the end colour 255 itself
  // is not reached.
  for (int x : {0, 1, 100, 254})
    for (int y : {0, 19}) EXPECT_EQ(image.pixelColor(x, y), QColor(x, 0, 0)) << x << "," << y;
}

TEST_F(BlackToRed, ThePositionShowsTheBandsUpToTheFilledOneAndTheBackgroundAfter) {
  const struct {
    int position;
    int lastBand;  // the band holding the filled width
  } cases[] = {{0, 0}, {50, 127}, {99, 252}};
  // The filled width is position * 255 / 100, and the band it falls in is painted whole: 50 gives
  // 127.5 and band 127, 99 gives 252.45 and band 252. Position 0 still shows band 0.
  for (const auto& c : cases) {
    bar.SetPos(c.position);
    const QImage image = Rendered(bar);
    EXPECT_EQ(image.pixelColor(c.lastBand, 10), QColor(c.lastBand, 0, 0)) << c.position;
    EXPECT_EQ(image.pixelColor(c.lastBand + 1, 10), kBackground) << c.position;
    EXPECT_EQ(image.pixelColor(254, 10), kBackground) << c.position;
  }
}

TEST_F(BlackToRed, OutsideTheRangeOnlyTheButtonFaceShowsWithoutText) {
  // A text is set first, so that drawing it outside the range would leave pixels that differ from
  // the button face.
  bar.SetText("Iteration 3");
  for (int position : {-1, 101}) {
    bar.SetPos(position);
    const QImage image = Rendered(bar);
    const QColor face = bar.palette().color(QPalette::Button);
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y) ASSERT_EQ(image.pixelColor(x, y), face) << x << "," << y;
  }
}

TEST(GradientProgress, EqualColoursGiveOneBandOverTheWholeBar) {
  CGradientProgressCtrl bar;
  bar.resize(120, 16);
  bar.SetColours(QColor(0, 0, 200), QColor(0, 0, 200), kBackground, Qt::white);
  // With no colour difference there are no steps to divide the bar into, so the far corner has the
  // colour even at 0 and 40, where a real gradient would show the background.
  for (int position : {0, 40}) {
    bar.SetPos(position);
    const QImage image = Rendered(bar);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(119, 15), QColor(0, 0, 200));
  }
}

TEST(GradientProgress, TextIsCentredAndKeptTo80Characters) {
  CGradientProgressCtrl bar;
  bar.resize(300, 24);
  // Bands and background are all black and the text is white, so a pixel lighter than 128 can only
  // belong to the text.
  bar.SetColours(QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), QColor(255, 255, 255));
  bar.SetPos(100);
  bar.SetText("Fit 12 of 40");
  const QImage image = Rendered(bar);
  testing::Screenshot(image, "gradient_progress_text");
  // The bounds start inside out; if no light pixel is found, right stays -1 and the assertion
  // below stops the test before the centre is computed.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y).lightness() > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "no text drawn";
  EXPECT_NEAR((left + right) / 2.0, 150.0, 3.0);
  EXPECT_NEAR((top + bottom) / 2.0, 12.0, 3.0);

  bar.SetText(QString(100, 'x'));
  EXPECT_EQ(bar.text().size(), CGradientProgressCtrl::kTextCapacity);
}

}  // namespace
}  // namespace brunvel
