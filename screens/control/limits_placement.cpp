// The placement rule of the limits dialog.
#include "screens/control/limits_placement.h"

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

}  // namespace brunvel
