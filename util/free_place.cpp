// The nearest free place lies either at the wanted point or against an edge of
// an obstacle's clear zone or of the area in each direction, so only those
// coordinates need to be tried.
#include "util/free_place.h"

#include <optional>

namespace brunvel {

PixelPoint FreePlaceNearest(const std::vector<PixelRect>& obstacles, const PixelRect& area, int width, int height,
                            int margin, PixelPoint wanted) {
  std::vector<int> xs{wanted.x, area.left, area.right - width};
  std::vector<int> ys{wanted.y, area.top, area.bottom - height};
  for (const PixelRect& o : obstacles) {
    xs.insert(xs.end(), {o.right + margin, o.left - margin - width});
    ys.insert(ys.end(), {o.bottom + margin, o.top - margin - height});
  }
  const auto isFree = [&](int x, int y) {
    if (x < area.left || y < area.top || x + width > area.right || y + height > area.bottom) return false;
    for (const PixelRect& o : obstacles)
      if (x < o.right + margin && o.left - margin < x + width && y < o.bottom + margin && o.top - margin < y + height)
        return false;
    return true;
  };
  std::optional<PixelPoint> best;
  long long bestDistance = 0;
  for (int x : xs) {
    for (int y : ys) {
      if (!isFree(x, y)) continue;
      const long long dx = x - wanted.x, dy = y - wanted.y, distance = dx * dx + dy * dy;
      if (!best || distance < bestDistance) {
        best = PixelPoint{x, y};
        bestDistance = distance;
      }
    }
  }
  return best.value_or(wanted);
}

}  // namespace brunvel
