// Keeps top-level windows within the part of the screen the desktop leaves
// free for windows (its available area, without panels and docks): a window
// too large for it is shrunk, and where its controls cannot shrink that far
// they are shown in a scroll area, with the row of the dialog's end buttons
// (OK, Cancel and their kin) kept below it in sight; a window whose frame,
// title bar included, is not wholly on the area is moved onto it.
#pragma once

class QWidget;

namespace brunvel {

// Fits the size of one top-level window to the available area of its screen.
// A window that fits is left as it is.
void WindowSizeFit(QWidget& window);

// Moves the window's frame onto the available area of its screen; a window
// wholly on it stays where it is. Where the window system does not know the
// frame yet, the frame of a window shown earlier (or a title bar's height)
// stands in for it.
void WindowPlaceFit(QWidget& window);

// Marks a window that draws its face itself: too large, it is shrunk, never
// put into a scroll area, which would cover the drawing.
void WindowFitShrinkOnly(QWidget& window);

// Fits every top-level window when it is shown, and again when a shown window
// grows past the area. Installed once on the interface thread, after the
// application object exists.
void WindowFitInstall();

}  // namespace brunvel
