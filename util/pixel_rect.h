// A rectangle of pixels on a drawing or the screen, as left, top, right, bottom;
// right and bottom lie just outside it.
#pragma once

namespace brunvel {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace brunvel
