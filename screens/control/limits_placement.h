// Where the limits dialog of a fitted quantity opens: below its field, at or
// left of the field's centre, or at a second anchor, whichever first lies
// inside the control screen.
#pragma once

namespace brunvel {

// A window rectangle in screen pixels; right and bottom lie just outside it.
struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct ScreenPoint {
  int x = 0, y = 0;
};

// The top left corner for a dialog of the given rectangle's size: its top
// left at the first anchor, then its top right there, then the same two at
// the second anchor; the first that lies wholly inside the parent, else the
// last one even though it sticks out.
ScreenPoint LimitsDialogPlace(const WindowRect& dialog, const WindowRect& parent, ScreenPoint first,
                              ScreenPoint second);

}  // namespace brunvel
