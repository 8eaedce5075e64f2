// The placement rule of the limits dialog.
#include "screens/control/limits_placement.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace brunvel {

// Picks top left corners for two windows by arithmetic on pixel rectangles alone.
// LimitsDialogPlace tries four fixed corners against the parent. SummaryPlaceClearOf first tries
// the space beside the screen, then walks a grid of positions from the lower right, scoring each
// by the buttons it covers.
ScreenPoint LimitsDialogPlace(const WindowRect& dialog, const WindowRect& parent, ScreenPoint first,
                              ScreenPoint second) {
  const int width = dialog.Width();
  const int height = dialog.Height();
  // A corner moved left by the width puts the dialog's right edge on the anchor: an anchor at x =
  // 500 and a width of 300 start it at 200.
  const std::array<ScreenPoint, 4> candidates = {
      first, ScreenPoint{first.x - width, first.y}, second, ScreenPoint{second.x - width, second.y}};
  for (const ScreenPoint& corner : candidates) {
    const bool inside = corner.x >= parent.left && corner.y >= parent.top && corner.x + width <= parent.right &&
                        corner.y + height <= parent.bottom;
    if (inside) return corner;
  }
  return candidates.back();
}

namespace {

bool Overlap(const WindowRect& a, const WindowRect& b) {
  // Strict comparisons let rectangles share an edge, so a frame starting exactly at screen.right
  // does not overlap the screen.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Within(const WindowRect& inner, const WindowRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

int CoveredCount(const WindowRect& frame, const std::vector<WindowRect>& buttons) {
  return static_cast<int>(
      std::count_if(buttons.begin(), buttons.end(), [&frame](const WindowRect& b) { return Overlap(frame, b); }));
}

}  // namespace

ScreenPoint SummaryPlaceClearOf(int width, int height, const WindowRect& area, const WindowRect& screen,
                                const ScreenButtons& buttons) {
  const auto frameAt = [width, height](int x, int y) { return WindowRect{x, y, x + width, y + height}; };
  const int footLevel = std::min(screen.bottom, area.bottom) - height;
  for (const int x : {screen.right, screen.left - width}) {
    // A frame taller than the space above the foot is pushed down to the area's top; Within then
    // decides whether its bottom still fits.
    const WindowRect beside = frameAt(x, std::max(footLevel, area.top));
    if (Within(beside, area) && !Overlap(beside, screen)) return {beside.left, beside.top};
  }
  // Steps fine enough to find a gap between rows of buttons.
  constexpr int kStep = 4;
  const int lowest = std::min(screen.bottom, area.bottom) - height;
  const int rightmost = std::min(screen.right, area.right) - width;
  // Commands covered, then other buttons covered: the fewest wins, the nearest among equals.
  std::pair<int, int> fewest{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  // Stands only when the loops below reach no position, because lowest is above the area's top or
  // rightmost is left of its left edge.
  ScreenPoint best{area.right - width, area.bottom - height};
  for (int y = lowest; y >= area.top; y -= kStep) {
    for (int x = rightmost; x >= area.left; x -= kStep) {
      const WindowRect frame = frameAt(x, y);
      const std::pair<int, int> covered{CoveredCount(frame, buttons.commands), CoveredCount(frame, buttons.others)};
      // Pairs compare commands first, so {0, 5} beats {1, 0}. Skipping equals keeps the earlier
      // position, which the scan order makes the lower one, then the one further right.
      if (covered >= fewest) continue;
      fewest = covered;
      best = {x, y};
      if (covered == std::pair<int, int>{0, 0}) return best;
    }
  }
  return best;
}

}  // namespace brunvel
