// Where the limits dialog of a fitted quantity opens: below its field, at or
// left of the field's centre, or at a second anchor, whichever first lies
// inside the control screen; and where the summary of the limits opens, clear
// of the control screen's buttons, or of as many as it can be.
#pragma once

#include <vector>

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

// The control screen's buttons a window over it may cover: `commands`, those
// that store, start or cancel the work and the one that shows the summary,
// which it must never cover, and the `others`, as few as it can.
struct ScreenButtons {
  std::vector<WindowRect> commands;
  std::vector<WindowRect> others;
};

// The top left corner of a frame of the given size for the limit summary: on
// the area right of the screen, else left of it, level with its foot; where
// the area has no room beside it, the place on the area nearest the screen's
// lower right corner (the lowest first, then the rightmost) that covers none
// of the buttons; where every place covers one, the nearest of those that
// cover the fewest commands and then the fewest other buttons; the area's
// lower right corner when the area is smaller than the frame.
ScreenPoint SummaryPlaceClearOf(int width, int height, const WindowRect& area, const WindowRect& screen,
                                const ScreenButtons& buttons);

}  // namespace brunvel
