// Tests of where the limits dialog opens against the control screen's rectangle,
// and where the limit summary opens clear of the screen's buttons.
#include "screens/control/limits_placement.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

struct PlaceCase {
  const char* what;
  ScreenPoint first, second;
  int x, y;
};

TEST(LimitsPlacementTest, FirstCandidateInsideTheParentWins) {
  // A 200 x 100 dialog inside a control screen spanning (0,0)-(1000,700).
  const WindowRect dialog{0, 0, 200, 100};
  const WindowRect parent{0, 0, 1000, 700};
  const PlaceCase cases[] = {
      {"below the field, to its right", {300, 400}, {300, 370}, 300, 400},
      {"near the right edge: right edge at the anchor", {900, 400}, {900, 370}, 700, 400},
      {"right edge exactly at the parent's: still the first", {800, 400}, {800, 370}, 800, 400},
      {"near the bottom: the second anchor", {300, 650}, {300, 500}, 300, 500},
      {"near the bottom right: the second anchor shifted left", {900, 650}, {900, 500}, 700, 500},
      {"fits nowhere: the fourth candidate sticks out", {900, 680}, {900, 650}, 700, 650},
      {"left of the parent: shifted candidates stick out left, so the fourth", {100, 680}, {100, 650}, -100, 650},
  };
  for (const PlaceCase& c : cases) {
    const ScreenPoint corner = LimitsDialogPlace(dialog, parent, c.first, c.second);
    EXPECT_EQ(corner.x, c.x) << c.what;
    EXPECT_EQ(corner.y, c.y) << c.what;
  }
}

TEST(LimitsPlacementTest, OnlyTheDialogsSizeCountsNotWhereItWas) {
  const ScreenPoint corner = LimitsDialogPlace({5000, 5000, 5200, 5100}, {0, 0, 1000, 700}, {300, 400}, {300, 370});
  EXPECT_EQ(corner.x, 300);
  EXPECT_EQ(corner.y, 400);
}

// A 500 x 300 summary beside a control screen of 1200 x 768 at the left of
// the area, whose button rows lie along its foot and at its top right.
TEST(LimitsPlacementTest, TheSummaryOpensBesideTheScreenElseClearOfItsButtons) {
  const WindowRect screen{0, 0, 1200, 768};
  const ScreenButtons buttons = {{{780, 730, 1200, 760}}, {{10, 690, 780, 720}, {980, 30, 1170, 52}}};
  const struct {
    const char* what;
    WindowRect area, screen;
    ScreenButtons buttons;
    int x, y;
  } cases[] = {
      {"room on the right: beside it, level with its foot", {0, 0, 1920, 1080}, screen, buttons, 1200, 468},
      {"room on the left only", {0, 0, 1920, 1080}, {500, 0, 1900, 768}, {}, 0, 468},
      {"no room beside it: as low as it can above the foot's buttons, at the right", {0, 0, 1366, 768}, screen,
       buttons, 700, 388},
      {"a button everywhere: the nearest place", {0, 0, 1366, 768}, screen, {{}, {{0, 0, 1366, 768}}}, 700, 468},
      {"a command everywhere: the nearest place", {0, 0, 1366, 768}, screen, {{{0, 0, 1366, 768}}, {}}, 700, 468},
      {"an area lower than the summary: its lower right corner", {0, 0, 1366, 200}, screen, buttons, 866, -100},
  };
  for (const auto& c : cases) {
    const ScreenPoint corner = SummaryPlaceClearOf(500, 300, c.area, c.screen, c.buttons);
    EXPECT_EQ(corner.x, c.x) << c.what;
    EXPECT_EQ(corner.y, c.y) << c.what;
  }
}

// A screen filling a small area (1000 x 600), with a row of buttons across
// its top, a wide one across its middle, the command row (Show limits in it at
// 400-500) and the end buttons below it: no place for the 500 x 300 summary
// is clear of every button. Lower down it would cover Show limits or the end
// buttons; resting on the command row at the right it covers two others; a
// little higher it covers only the middle one; higher still the top row too.
TEST(LimitsPlacementTest, WhereNoPlaceIsClearTheCommandsStayClearAndTheFewestAreCovered) {
  const WindowRect area{0, 0, 1000, 600};
  const WindowRect top{0, 0, 1000, 30}, middle{0, 280, 1000, 300};
  const WindowRect rowLeft{0, 520, 400, 550}, showLimits{400, 520, 500, 550}, rowRight{500, 520, 1000, 550};
  const WindowRect ends{600, 560, 1000, 590};
  const ScreenPoint corner =
      SummaryPlaceClearOf(500, 300, area, area, {{showLimits, ends}, {top, middle, rowLeft, rowRight}});
  EXPECT_EQ(corner.x, 500);
  EXPECT_EQ(corner.y, 220);
}

}  // namespace
}  // namespace brunvel
