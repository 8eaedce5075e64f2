// Where the radial-point panel and the peak Integration window go beside the
// dc/dt screen inside the work area of its monitor, and how far the screen
// moves to make room.
#pragma once

#include "util/pixel_rect.h"

namespace brunvel {

struct PanelPlace {
  bool placed = false;  // false: nothing moves
  int x = 0, y = 0;     // the panel's top-left corner
  int dialogDx = 0, dialogDy = 0;
};

// The first rule that fits: below the screen, above it, on its left, on its
// right (each centred on the screen), then the screen moved up or down, then
// left or right, by the smaller shortfall.
PanelPlace RadialPanelPlace(const PixelRect& dialog, const PixelRect& workArea, int panelWidth, int panelHeight);

// The peak window: 10 pixels right of the screen, else left of it, else
// (unless `keep`) the screen moves to the work area's left edge and the window
// goes on its right. Its top is the screen's, below the wavelength window
// (10 pixels apart) when that is open (wavelengthHeight > 0).
PanelPlace PeakWindowPlace(const PixelRect& dialog, const PixelRect& workArea, int panelWidth,
                           int wavelengthHeight, bool keep);

}  // namespace brunvel
