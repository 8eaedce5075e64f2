// Axis labels grow with the display scale, by 21/18 more on scaled displays.
#include "ui/fit/fit_pane_fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace brunvel {
namespace {

TEST(AxisLabelFont, FollowsTheDisplayScale) {
  QFont base;
  base.setPixelSize(18);
  const struct {
    double scale;
    int pixels;
  } cases[] = {{1.0, 18}, {0.0, 18}, {0.75, 14}, {1.25, 27}, {2.0, 42}};
  for (const auto& c : cases) {
    const QFont font = AxisLabelFont(base, c.scale);
    EXPECT_EQ(font.pixelSize(), c.pixels) << c.scale;
    EXPECT_EQ(font.family(), base.family());
  }
}

}  // namespace
}  // namespace brunvel
