// The placement rule of the limits dialog.
#include "screens/control/limits_placement.h"

#include <algorithm>
#include <array>

namespace brunvel {

ScreenPoint LimitsDialogPlace(const WindowRect& dialog, const WindowRect& parent, ScreenPoint first,
                              ScreenPoint second) {
  const int width = dialog.Width();
  const int height = dialog.Height();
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
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Within(const WindowRect& inner, const WindowRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

ScreenPoint SummaryPlaceClearOf(int width, int height, const WindowRect& area, const WindowRect& screen,
                                const std::vector<WindowRect>& buttons) {
  const auto frameAt = [width, height](int x, int y) { return WindowRect{x, y, x + width, y + height}; };
  const int footLevel = std::min(screen.bottom, area.bottom) - height;
  for (const int x : {screen.right, screen.left - width}) {
    const WindowRect beside = frameAt(x, std::max(footLevel, area.top));
    if (Within(beside, area) && !Overlap(beside, screen)) return {beside.left, beside.top};
  }
  // Steps fine enough to find a gap between rows of buttons.
  constexpr int kStep = 4;
  const int lowest = std::min(screen.bottom, area.bottom) - height;
  const int rightmost = std::min(screen.right, area.right) - width;
  for (int y = lowest; y >= area.top; y -= kStep) {
    for (int x = rightmost; x >= area.left; x -= kStep) {
      const WindowRect frame = frameAt(x, y);
      if (std::none_of(buttons.begin(), buttons.end(), [&frame](const WindowRect& b) { return Overlap(frame, b); }))
        return {x, y};
    }
  }
  return {area.right - width, area.bottom - height};
}

}  // namespace brunvel
