// Where the preprocessor's companion windows go beside or below its window on
// the screen, as functions of rectangles: the beside rule of the wavelength
// panel, the under-the-panel rule of the deconvolution window and the below
// rule of the scan summary, the approach window and the header window.
#pragma once

#include <vector>

#include "util/pixel_rect.h"

namespace brunvel {

struct CompanionPlace {
  int x = 0, y = 0;         // the companion's top-left corner
  bool ownerMoved = false;  // the owner window goes to ownerX, ownerY (size kept)
  int ownerX = 0, ownerY = 0;
};

// 10 pixels right of the owner, level with its top; else 10 pixels left of it;
// else the first of those that lies wholly on the virtual screen (the owner
// shrunk by 8 when maximised); else inside the owner against its right edge.
CompanionPlace PlaceBeside(const PixelRect& virtualScreen, PixelRect owner, bool ownerMaximised, int width,
                           int height);

// As PlaceBeside, with the top under the wavelength panel (10 pixels below
// its height) when the panel exists (panelHeight > 0); when neither side has
// room the owner first moves to the work area's top-left corner if it fits.
CompanionPlace PlaceUnderPanel(const PixelRect& virtualScreen, const PixelRect& workArea, PixelRect owner,
                               bool ownerMaximised, int width, int height, int panelHeight);

// 10 pixels below the owner, left edges aligned; else 10 pixels above it;
// else the owner moves to the work area's top-left corner when it fits there
// (shrunk by 8 when maximised) and the companion goes 10 pixels under it.
CompanionPlace PlaceBelow(const PixelRect& workArea, PixelRect owner, bool ownerMaximised, int height);

// A companion's rectangle moved as little as needed to lie wholly in the work
// area (its top-left corner inside when it is the larger), then, when it
// covers the owner's buttons, up to end 10 pixels above them, never above
// the work area's top: no companion runs off the screen or hides the
// owner's OK and Cancel.
CompanionPlace WithinWorkArea(const PixelRect& workArea, const PixelRect& ownerButtons, PixelRect companion);

// A companion beside another one (the anchor), level with its top: on its
// right when the work area holds it there, else on its left, else where
// WithinWorkArea puts it on the right.
CompanionPlace BesideWithinWorkArea(const PixelRect& workArea, const PixelRect& ownerButtons,
                                    const PixelRect& anchor, int width, int height);

// Where a companion goes that finds no room whole clear of its owner. The
// owner keeps its size; the companion (its frame `width` x `height` at most,
// `leastWidth` x `leastHeight` at least, to be read) takes the room on the
// work area that shows the most of it and covers none of `keepClear` (what
// the user works with in the owner: the plot, the rows that place on it,
// the buttons; and the companions already placed): first a room off the
// owner, else one over the owner's other parts, sized down to the room and
// as near the owner's lower left corner as the room allows. Where no room
// holds it at its least size, it takes that size along the work area's top
// or foot where it covers the least of `keepClear` other than `farFrom` (the
// plot, which is one of them), then the least of the plot's height, then
// lies farthest right.
PixelRect CompanionRoomFind(const PixelRect& workArea, const PixelRect& owner,
                             const std::vector<PixelRect>& keepClear, const PixelRect& farFrom, int width,
                             int height, int leastWidth, int leastHeight);

}  // namespace brunvel
