// Where the preprocessor's companion windows go beside or below its window on
// the screen, as functions of rectangles: the beside rule of the wavelength
// panel, the under-the-panel rule of the deconvolution window and the below
// rule of the scan summary, the approach window and the header window.
#pragma once

#include "screens/dcdt/panel_placement.h"

namespace brunvel {

struct CompanionPlace {
  int x = 0, y = 0;         // the companion's top-left corner
  bool ownerMoved = false;  // the owner window goes to ownerX, ownerY (size kept)
  int ownerX = 0, ownerY = 0;
};

// 10 pixels right of the owner, level with its top; else 10 pixels left of it;
// else the first of those that lies wholly on the virtual screen (the owner
// shrunk by 8 when maximised); else inside the owner against its right edge.
CompanionPlace PlaceBeside(const ScreenRect& virtualScreen, ScreenRect owner, bool ownerMaximised, int width,
                           int height);

// As PlaceBeside, with the top under the wavelength panel (10 pixels below
// its height) when the panel exists (panelHeight > 0); when neither side has
// room the owner first moves to the work area's top-left corner if it fits.
CompanionPlace PlaceUnderPanel(const ScreenRect& virtualScreen, const ScreenRect& workArea, ScreenRect owner,
                               bool ownerMaximised, int width, int height, int panelHeight);

// 10 pixels below the owner, left edges aligned; else 10 pixels above it;
// else the owner moves to the work area's top-left corner when it fits there
// (shrunk by 8 when maximised) and the companion goes 10 pixels under it.
CompanionPlace PlaceBelow(const ScreenRect& workArea, ScreenRect owner, bool ownerMaximised, int height);

}  // namespace brunvel
