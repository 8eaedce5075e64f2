// The fit toolbar: its commands and tips, and the picture set chosen by the
// display scale factor.
#include "ui/fit/fit_tool_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include "tests/support/gui/window_test_kit.h"
#include "ui/fit/fit_tool_bar_pictures.h"

namespace brunvel {
namespace {

TEST(FitToolBar, CommandsCarryTheirTipsAndTheScaleChoosesThePictures) {
  // A scale of 0.0 expects the same 16x15 pictures as 1.0, so a zero factor has to fall back to
  // the small set; 1.25 expects the 33x34 set, the one row here that also brings the disabled
  // inert command.
  const struct {
    double scale;
    QSize icon;
    bool inert;
  } cases[] = {{1.0, {16, 15}, false}, {0.0, {16, 15}, false}, {1.25, {33, 34}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    CFitToolBar bar(nullptr, c.scale);
    EXPECT_EQ(bar.iconSize(), c.icon);
    EXPECT_EQ(bar.Command(CFitToolBar::kInputData)->toolTip(), "Show information on the data being fitted");
    EXPECT_EQ(bar.Command(CFitToolBar::kPlotAppearance)->toolTip(), "Change the ticks or grid");
    EXPECT_EQ(bar.Command(CFitToolBar::kWavelength)->toolTip(),
              "For multi-wavelength data, select which wavelength is to be plotted.");
    std::vector<QString> order;
    for (QAction* action : bar.actions()) order.push_back(action->objectName());
    // An action's object name is its command number as text, and other tests look up tool buttons
    // by that name. The order is part of the check, with the inert 128 last.
    std::vector<QString> expected{"32787", "32788", "32789", "32790", "32794", "32807"};
    if (c.inert) expected.push_back("128");
    EXPECT_EQ(order, expected);
    if (c.inert) {
      EXPECT_FALSE(bar.Command(CFitToolBar::kInert)->isEnabled());
    }
    // Each command has a picture of its own, more than the empty tile, and no words.
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QImage tile = FitToolPicture(CFitToolBar::kInert, c.icon).pixmap(c.icon).toImage();
    std::vector<QImage> pictures;
    for (QAction* action : bar.actions()) {
      // The inert command is left out because the tile the others are compared with is the picture
      // for kInert itself.
      if (action->objectName() == "128") continue;
      pictures.push_back(action->icon().pixmap(c.icon).toImage());
      EXPECT_EQ(pictures.back().size(), c.icon);
      EXPECT_NE(pictures.back(), tile) << action->objectName().toStdString();
    }
    // Starting b at a + 1 compares each pair once and no picture with itself: six pictures give 15
    // comparisons.
    for (size_t a = 0; a < pictures.size(); ++a)
      for (size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
    bar.adjustSize();
    testing::Screenshot(bar, c.inert ? "fit_tool_bar_large" : "fit_tool_bar_small");
  }
}

}  // namespace
}  // namespace brunvel
