// The free place for a note among boxes: nearest to where it was designed,
// checked against a pixel-by-pixel search on the main menu's own boxes.
#include "util/free_place.h"

#include <gtest/gtest.h>

#include <utility>

#include "screens/shell/main_menu_model.h"

namespace {

using brunvel::PixelPoint;
using brunvel::PixelRect;

bool Clear(const std::vector<PixelRect>& obstacles, const PixelRect& area, int width, int height, int margin,
           PixelPoint at) {
  if (at.x < area.left || at.y < area.top || at.x + width > area.right || at.y + height > area.bottom) return false;
  for (const PixelRect& o : obstacles)
    if (at.x < o.right + margin && o.left - margin < at.x + width && at.y < o.bottom + margin &&
        o.top - margin < at.y + height)
      return false;
  return true;
}

long long DistanceSquared(PixelPoint a, PixelPoint b) {
  const long long dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

TEST(FreePlace, ANoteGoesToTheNearestPlaceClearOfEveryBox) {
  const PixelRect area{0, 0, 400, 300};
  const std::vector<PixelRect> one{{100, 100, 200, 200}};
  const std::vector<PixelRect> gap{{0, 100, 150, 200}, {180, 100, 400, 200}};  // 30 pixels between them
  struct Case {
    const char* what;
    std::vector<PixelRect> obstacles;
    PixelPoint wanted;
    PixelPoint expected;
  };
  const Case cases[] = {
      {"a free place stays", one, {250, 20}, {250, 20}},
      {"out of a box by its nearest side", one, {180, 150}, {205, 150}},
      {"out of the area's corner", {}, {380, 290}, {350, 280}},
      {"not into a gap narrower than the note", gap, {155, 150}, {155, 205}},
      {"nowhere free: where it was wanted", {{0, 0, 400, 300}}, {10, 10}, {10, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(brunvel::FreePlaceNearest(c.obstacles, area, 50, 20, 5, c.wanted), c.expected) << c.what;
}

// The menu's own boxes, with the base units of the designed dialog font and of
// a smaller one: the warning designed for (700, 500) lands clear of every box, and no
// clear place (tried pixel by pixel) lies nearer to where it was designed.
TEST(FreePlace, TheMenuWarningFindsTheNearestClearPlace) {
  const PixelRect window{0, 0, 1000, 730};
  const PixelPoint designed{700, 500};
  for (const auto& [baseX, baseY] : {std::pair{6, 13}, std::pair{5, 12}}) {
    std::vector<PixelRect> boxes;
    for (int i = 0; i < brunvel::kMainChoices; ++i)
      boxes.push_back(brunvel::DialogUnitsToPixels(brunvel::MainChoiceBox(i), baseX, baseY));
    // Where the warning was designed it covers a box.
    ASSERT_FALSE(Clear(boxes, window, 300, 36, 6, designed)) << baseX;
    const PixelPoint place = brunvel::FreePlaceNearest(boxes, window, 300, 36, 6, designed);
    EXPECT_TRUE(Clear(boxes, window, 300, 36, 6, place)) << baseX;
    long long nearest = -1;
    for (int x = window.left; x <= window.right; ++x)
      for (int y = window.top; y <= window.bottom; ++y)
        if (Clear(boxes, window, 300, 36, 6, {x, y}) && (nearest < 0 || DistanceSquared({x, y}, designed) < nearest))
          nearest = DistanceSquared({x, y}, designed);
    ASSERT_GE(nearest, 0) << baseX;
    EXPECT_EQ(DistanceSquared(place, designed), nearest) << baseX;
  }
}

}  // namespace
