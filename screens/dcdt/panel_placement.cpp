// Placement of the radial-point panel and the peak window beside the dc/dt screen.
#include "screens/dcdt/panel_placement.h"

namespace brunvel {

// Picks pixel positions by comparing the free gaps around the dialog with the size wanted, and
// returns them by value without moving any window. Both functions report a needed dialog shift as
// dialogDx or dialogDy, and x and y already allow for that shift.
PanelPlace RadialPanelPlace(const PixelRect& d, const PixelRect& w, int pw, int ph) {
  PanelPlace p;
  p.placed = true;
  const int centredX = d.left + (d.Width() - pw) / 2;
  const int centredY = d.top + (d.Height() - ph) / 2;
  if (w.bottom - d.bottom >= ph) {
    p.x = centredX;
    p.y = d.bottom;
  } else if (d.top - w.top >= ph) {
    p.x = centredX;
    p.y = d.top - ph;
  } else if (d.left - w.left >= pw) {
    p.x = d.left - pw;
    p.y = centredY;
  } else if (w.right - d.right >= pw) {
    p.x = d.right;
    p.y = centredY;
  } else if (ph + d.Height() <= w.Height()) {
    // These are the pixels missing on each side. With a work area from 0 to 1000, a dialog from
    // 100 to 900 and ph 150, both are 50; the tie goes below, so the dialog moves by -50 and the
    // panel starts at 850.
    const int below = ph - (w.bottom - d.bottom), above = ph - (d.top - w.top);
    p.x = centredX;
    if (below <= above) {
      p.dialogDy = -below;
      p.y = d.bottom - below;
    } else {
      p.dialogDy = above;
      p.y = w.top;
    }
  } else if (pw + d.Width() <= w.Width()) {
    const int left = pw - (d.left - w.left), right = pw - (w.right - d.right);
    p.y = centredY;
    if (left <= right) {
      p.dialogDx = left;
      p.x = w.left;
    } else {
      p.dialogDx = -right;
      p.x = d.right - right;
    }
  } else {
    p.placed = false;
  }
  return p;
}

PanelPlace PeakWindowPlace(const PixelRect& dialog, const PixelRect& workArea, int panelWidth,
                           int wavelengthHeight, bool keep) {
  PanelPlace place;
  place.y = dialog.top + (wavelengthHeight > 0 ? 10 + wavelengthHeight : 0);
  // 11 is the 10 pixel gap plus at least one spare pixel.
  if (workArea.right - dialog.right - panelWidth >= 11) {
    place.x = dialog.right + 10;
  } else if (dialog.left - workArea.left - panelWidth >= 11) {
    place.x = dialog.left - 10 - panelWidth;
  } else if (!keep) {
    place.dialogDx = workArea.left - dialog.left;
    place.x = dialog.right + place.dialogDx + 10;
  } else {
    // y is already filled in here, so callers must test placed.
    return place;
  }
  place.placed = true;
  return place;
}

}  // namespace brunvel
