// The placement rules of the companion windows on screens of known size.
#include "screens/preprocessor/companion_placement.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

const PixelRect kScreen{0, 0, 1920, 1080};

TEST(CompanionPlacement, BesideGoesRightThenLeftThenInsideTheOwner) {
  struct Case {
    PixelRect owner;
    int x, y;
  } cases[] = {
      {{400, 100, 1200, 700}, 1210, 100},  // room on the right
      {{1000, 50, 1920, 700}, 690, 50},    // flush right: 10 pixels to its left
      {{100, 50, 1800, 700}, 1500, 50},    // no room either side: against its right edge
  };
  for (const Case& c : cases) {
    const CompanionPlace p = PlaceBeside(kScreen, c.owner, false, 300, 200);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_FALSE(p.ownerMoved);
  }
}

TEST(CompanionPlacement, BesideOfAMaximisedOwnerTriesTheShrunkSides) {
  // Only 9 pixels of room on the right: the plain rule refuses it, but the
  // owner shrunk by 8 leaves the panel wholly on the screen.
  const PixelRect owner{-8, -8, 1611, 1088};
  const CompanionPlace p = PlaceBeside(kScreen, owner, true, 300, 200);
  EXPECT_EQ(p.x, 1603 + 10);
  EXPECT_EQ(p.y, 0);
}

TEST(CompanionPlacement, UnderPanelSitsBelowTheWavelengthPanel) {
  const PixelRect owner{400, 100, 1200, 700};
  EXPECT_EQ(PlaceUnderPanel(kScreen, kScreen, owner, false, 300, 200, 0).y, 100);
  const CompanionPlace p = PlaceUnderPanel(kScreen, kScreen, owner, false, 300, 200, 150);
  EXPECT_EQ(p.x, 1210);
  EXPECT_EQ(p.y, 260);
}

TEST(CompanionPlacement, UnderPanelWithoutRoomMovesTheOwnerToTheWorkAreaCorner) {
  const PixelRect work{0, 0, 1920, 1040};
  const PixelRect owner{200, 100, 1700, 900};  // 1500 wide: 210 free at most
  const CompanionPlace p = PlaceUnderPanel(kScreen, work, owner, false, 300, 200, 0);
  ASSERT_TRUE(p.ownerMoved);
  EXPECT_EQ(p.ownerX, 0);
  EXPECT_EQ(p.ownerY, 0);
  EXPECT_EQ(p.x, 1510);  // right of the moved owner
  EXPECT_EQ(p.y, 0);
}

TEST(CompanionPlacement, BelowThenAboveThenUnderTheMovedOwner) {
  const PixelRect work{0, 0, 1920, 1040};
  CompanionPlace p = PlaceBelow(work, {300, 100, 1100, 600}, false, 200);
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.y, 610);
  p = PlaceBelow(work, {300, 500, 1100, 950}, false, 200);
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.y, 290);
  EXPECT_FALSE(p.ownerMoved);
  // Neither below nor above: the owner goes to the corner, the companion under it.
  p = PlaceBelow(work, {300, 150, 1100, 950}, false, 200);
  ASSERT_TRUE(p.ownerMoved);
  EXPECT_EQ(p.ownerX, 0);
  EXPECT_EQ(p.ownerY, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 810);
}

TEST(CompanionPlacement, BelowWithAnOwnerLargerThanTheWorkAreaLeavesItInPlace) {
  const PixelRect work{0, 0, 800, 600};
  const CompanionPlace p = PlaceBelow(work, {10, 10, 900, 700}, false, 100);
  EXPECT_FALSE(p.ownerMoved);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 710);
}

// A laptop's work area with the preprocessor filling it: the companions stay
// on the screen and off the OK/Cancel row (y 700-730 across the owner).
TEST(CompanionPlacement, WithinTheWorkAreaAndOffTheOwnersButtons) {
  const PixelRect laptop{0, 0, 1366, 728};
  const PixelRect buttons{0, 690, 1300, 720};
  struct Case {
    const char* what;
    PixelRect companion;
    int x, y;
  };
  const Case cases[] = {
      {"free space stays as it is", {100, 100, 500, 300}, 100, 100},
      {"past the right edge: pulled in", {1200, 100, 1600, 300}, 966, 100},
      {"below the screen, over the buttons: above them", {20, 738, 863, 884}, 20, 690 - 10 - 146},
      {"taller than the room above the buttons: at the top", {20, 600, 400, 1400}, 20, 0},
  };
  for (const Case& c : cases) {
    const CompanionPlace p = WithinWorkArea(laptop, buttons, c.companion);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
  }
  // Beside the scan summary: on its right while the screen holds it, else on its left.
  const PixelRect summary{20, 300, 863, 446};
  CompanionPlace p = BesideWithinWorkArea(laptop, buttons, summary, 400, 300);
  EXPECT_EQ(p.x, 863);
  EXPECT_EQ(p.y, 300);
  p = BesideWithinWorkArea(laptop, buttons, {900, 300, 1300, 446}, 500, 300);
  EXPECT_EQ(p.x, 400) << "no room on the right";
  p = BesideWithinWorkArea(laptop, buttons, {300, 300, 1100, 446}, 500, 300);
  EXPECT_EQ(p.x, 866) << "no room on either side: on the right, pulled in";
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

// A laptop's work area with an owner filling it: the plot in the middle, the
// placement rows below it, the file area above it free.
constexpr PixelRect kLaptop{0, 0, 1366, 768};
constexpr PixelRect kFullOwner{0, 0, 1276, 764};
constexpr PixelRect kPlot{10, 240, 1250, 640};
constexpr PixelRect kRows{0, 155, 1276, 730};
constexpr PixelRect kButtons{10, 733, 1265, 755};

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(CompanionRoom, TakesTheRoomOffTheOwnerFirstSizedDownToIt) {
  // A 1920x1080 screen: no room whole beside (657 wide) or below (218 high);
  // below shows more of an 840x266 companion than beside.
  const PixelRect screen{0, 0, 1920, 1080};
  const PixelRect owner{0, 0, 1263, 862};
  const PixelRect room = CompanionRoomFind(screen, owner, {{10, 230, 1250, 640}}, {10, 230, 1250, 640}, 840, 266,
                                            360, 150);
  EXPECT_EQ(room.left, 0);
  EXPECT_EQ(room.top, 862);
  EXPECT_EQ(room.Width(), 840);
  EXPECT_EQ(room.Height(), 218);
}

TEST(CompanionRoom, OverTheOwnersFreePartWhereNothingOffItReads) {
  const PixelRect room =
      CompanionRoomFind(kLaptop, kFullOwner, {kPlot, kRows, kButtons}, kPlot, 840, 266, 360, 150);
  EXPECT_EQ(room.Width(), 840);
  EXPECT_EQ(room.Height(), 155) << "the file area's height";
  EXPECT_EQ(room.top, 0);
  for (const PixelRect& kept : {kPlot, kRows, kButtons}) EXPECT_FALSE(Overlaps(room, kept));
  // A companion already there is kept clear too: the next one goes beside it.
  const PixelRect next = CompanionRoomFind(kLaptop, kFullOwner, {kPlot, kRows, kButtons, room}, kPlot, 400, 300,
                                            360, 150);
  EXPECT_FALSE(Overlaps(next, room));
  EXPECT_GE(next.left, room.right);
  EXPECT_EQ(next.Width(), 400);
}

TEST(CompanionRoom, WithoutRoomTheLeastSizeInTheCornerThatSparesTheRows) {
  // 960x540 (1920x1080 at twice the scale): the plot fills the top, the rows
  // the bottom; a top corner covers part of the plot, never the rows.
  const PixelRect screen{0, 0, 960, 540};
  const PixelRect plot{5, 15, 935, 390};
  const PixelRect rows{0, 390, 960, 500};
  const PixelRect buttons{0, 500, 960, 530};
  const PixelRect room = CompanionRoomFind(screen, screen, {plot, rows, buttons}, plot, 840, 266, 360, 150);
  EXPECT_EQ(room.Width(), 360);
  EXPECT_EQ(room.Height(), 150);
  EXPECT_EQ(room.top, 0);
  EXPECT_EQ(room.right, 960) << "on the right, away from the boxes that start on the left";
  EXPECT_FALSE(Overlaps(room, rows));
  EXPECT_FALSE(Overlaps(room, buttons));
  // A second one goes beside the first along the top.
  const PixelRect next = CompanionRoomFind(screen, screen, {plot, rows, buttons, room}, plot, 400, 300, 360, 150);
  EXPECT_EQ(next.right, room.left);
  EXPECT_EQ(next.top, 0);
}

}  // namespace
}  // namespace brunvel
