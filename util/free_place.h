// Where a block of text can go on a drawing without covering what is already
// there: the free place nearest to where it was designed.
#pragma once

#include <vector>

#include "util/pixel_rect.h"

namespace brunvel {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The top-left corner nearest to `wanted` at which a block of width x height
// pixels lies inside `area` and keeps `margin` pixels clear of every obstacle;
// `wanted` itself when there is no such place.
PixelPoint FreePlaceNearest(const std::vector<PixelRect>& obstacles, const PixelRect& area, int width, int height,
                            int margin, PixelPoint wanted);

}  // namespace brunvel
