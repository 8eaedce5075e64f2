// The colour button's colours, stripes, borders and latched look, read back
// from what it draws.
#include "ui/controls/colour_button.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/gui/window_test_kit.h"

namespace {

// Renders a CClrButton with grab() and compares single pixels with the colours it was given.
// Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0xC00000 is blue.
// The fixture starts from a 60 by 24 button with distinct face colours, so a sampled pixel tells
// which face was drawn. Tests that look at the outermost pixels switch the border off with
// StyleSet(true, false), except where the border itself is checked.
QImage Drawn(CClrButton& button) { return button.grab().toImage(); }

QColor Rgb(COLORREF colour) { return brunvel::QColorOf(colour); }

class ColourButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button_.resize(60, 24);
    // The order is text, face, pressed text, pressed face, disabled face.
    button_.ColoursSetAll(0x000000, 0x00C000, 0xFFFFFF, 0xC00000, 0x808080);
  }
  CClrButton button_;
};

TEST_F(ColourButtonTest, AttachPicksWhiteTextOnDarkFacesOnly) {
  COLORREF text, face, pressedText, pressedFace, disabledFace;
  button_.Attach(0x800000);
  button_.ColoursGet(text, face, pressedText, pressedFace, disabledFace);
  EXPECT_EQ(text, 0xFFFFFFu);
  EXPECT_EQ(pressedText, 0xFFFFFFu);
  EXPECT_EQ(face, 0x800000u);
  EXPECT_EQ(pressedFace, 0x800000u);
  // A light face turns both texts black, which also shows that Attach replaces the white set by
  // the call before.
  button_.Attach(0xC0C0C0);
  button_.ColoursGet(text, face, pressedText, pressedFace, disabledFace);
  EXPECT_EQ(text, 0u);
  EXPECT_EQ(pressedText, 0u);
}

TEST_F(ColourButtonTest, StripesFillTheirCornersOnlyWhenBands) {
  button_.StyleSet(true, false);
  // Stripe 3 sits in the bottom right corner: 10 long and 3 thick covers x 50 to 59 and y 21 to
  // 23.
  button_.StripeSet(3, CClrButton::kStripeBand, 10, 3, 0x0000FF);
  button_.StripeSet(0, 1, 10, 3, 0xFF0000);  // kind 1: no stripe
  button_.StripeSet(4, CClrButton::kStripeBand, 50, 50, 0xFF00FF);  // no such stripe
  const QImage image = Drawn(button_);
  brunvel::testing::Screenshot(image, "colour_button");
  const QColor red = Rgb(0x0000FF);
  int redPixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) redPixels += image.pixelColor(x, y) == red;
  }
  // 10 * 3 = 30 red pixels, so the whole band is filled and no red is drawn elsewhere.
  EXPECT_EQ(redPixels, 30);
  EXPECT_EQ(image.pixelColor(59, 23), red);
  EXPECT_EQ(image.pixelColor(50, 21), red);
  EXPECT_NE(image.pixelColor(49, 21), red);
  EXPECT_NE(image.pixelColor(50, 20), red);
  EXPECT_EQ(image.pixelColor(0, 0), Rgb(0x00C000));

  // The -1 values are markers: asking for stripe 4, past the last one, must leave them untouched.
  int kind = -1, length = -1, thickness = -1;
  COLORREF colour = 1;
  button_.StripeGet(4, kind, length, thickness, colour);
  EXPECT_EQ(kind, -1);
  button_.StripeGet(3, kind, length, thickness, colour);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(length, 10);
  EXPECT_EQ(colour, 0x0000FFu);
}

TEST_F(ColourButtonTest, BorderIsDrawnUnlessSwitchedOff) {
  EXPECT_NE(Drawn(button_).pixelColor(0, 0), Rgb(0x00C000));
  button_.StyleSet(true, false);
  const QImage plain = Drawn(button_);
  // The inner two points lie on the border's second ring, so both rings must be gone.
  for (const QPoint corner : {QPoint(0, 0), QPoint(59, 23), QPoint(1, 1), QPoint(58, 22)}) {
    EXPECT_EQ(plain.pixelColor(corner), Rgb(0x00C000));
  }
}

TEST_F(ColourButtonTest, LatchedPushLikeButtonShowsPressedFaceAndSunkenBorder) {
  button_.setCheckable(true);
  // This point is inside the border rings and the button has no text, so it shows the bare face.
  EXPECT_EQ(Drawn(button_).pixelColor(30, 2), Rgb(0x00C000));
  button_.CheckSet(true);
  EXPECT_TRUE(button_.CheckGet());
  const QImage latched = Drawn(button_);
  EXPECT_EQ(latched.pixelColor(30, 2), Rgb(0xC00000));
  // The sunken border's outer ring is dark shadow at the top left.
  EXPECT_EQ(latched.pixelColor(0, 0).rgb(), button_.palette().color(QPalette::Shadow).rgb());
  button_.click();
  EXPECT_FALSE(button_.CheckGet());
}

TEST_F(ColourButtonTest, DisabledTextIsEngraved) {
  button_.setText("LL");
  QFont large = button_.font();
  large.setPixelSize(18);
  // Thick strokes leave solid pixels between the smoothed edges, which the exact grey of 128 below
  // needs.
  large.setBold(true);
  button_.setFont(large);
  button_.StyleSet(true, false);
  // The last colour makes the disabled face black, so lighter pixels can come only from the text.
  button_.ColoursSetAll(0x000000, 0x00C000, 0xFFFFFF, 0xC00000, 0x000000);
  button_.setEnabled(false);
  const QImage image = Drawn(button_);
  // Grey glyph pixels, with white ones just right of and below them.
  int lightest = 0;
  int greyest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      lightest = std::max(lightest, pixel.red());
      // Pixels whose red and blue differ are skipped and brighter ones count as 128, so greyest
      // reaches 128 at most.
      if (pixel.red() == pixel.blue()) greyest = std::max(greyest, std::min(pixel.red(), 128));
    }
  }
  EXPECT_GT(lightest, 200);
  EXPECT_EQ(greyest, 128);
  EXPECT_EQ(image.pixelColor(0, 0), Rgb(0x000000));  // the disabled face
}

}  // namespace
