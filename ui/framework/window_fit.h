// Keeps top-level windows within the part of the screen the desktop leaves
// free for windows (its available area, without panels and docks): a window
// too large for it is shrunk, and where its controls cannot shrink that far
// they are shown in a scroll area, with the row of the dialog's end buttons
// (OK, Cancel and their kin) kept below it in sight at the height it needs; a
// window whose frame, title bar included, is not wholly on the area is moved
// onto it.
#pragma once

#include <QMargins>
#include <Qt>

#include <functional>
#include <vector>

class QRect;
class QSize;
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

// Places a companion window (a panel or a report beside a dialog) on the
// available area clear of its owner: below the owner, else right of it, else
// left, else above, each level with the owner's near edge and the first whose
// frame lies whole on the area without covering the owner's or those of
// `others` (companions already placed). Where the area leaves no such room (a
// small screen, a large scale), the owner moves up to the area's top and gives
// up a strip along its foot, at most a third of it, and scrolls what no longer
// shows; the companion takes the strip beside the others there (at least half
// of it: they narrow to leave it that), its own controls scrolled where they
// cannot shrink so far. A strip given up once is shared as it is: placing
// companions again never shrinks the owner further. Nothing the user types or
// clicks in the owner is covered: it is in sight, or reached by scrolling.
void WindowPlaceOffOwner(QWidget& companion, QWidget& owner, const std::vector<QWidget*>& others = {});

// Gives the window the frame (title bar included); where the frame is smaller
// than its controls need, they scroll inside it.
void WindowFrameSet(QWidget& window, const QRect& frame);

// Gives a window whose controls are placed by hand the size of a new design
// (a part of it shown or hidden): its own size, or where its controls are
// scrolled, the size of the scrolled controls, the window as large as they
// need within the area and placed on it, so that nothing scrolls that fits.
void WindowDesignResize(QWidget& window, const QSize& design);

// Moves the window so that its frame, title bar included, ends `gap` pixels
// inside the given corner of its screen's available area.
void WindowPlaceInCorner(QWidget& window, Qt::Corner corner, int gap);

// Places a window whose owner chooses its place by hand (a corner of the
// area, a side of the owner): `place` puts it there now, reckoning with its
// frame as WindowFrameGeometry gives it; where the window system does not
// know the frame yet, `place` runs once more when it does, so that a frame
// larger than the estimate keeps the chosen corner or side and stays on the
// area. Placing the window again replaces the placement kept.
void WindowPlaceByHand(QWidget& window, std::function<void()> place);

// The window's frame, title bar included: as the window system reports it,
// else as estimated (see WindowPlaceFit). Qt's own reckons with no frame
// before the window system knows it.
QRect WindowFrameGeometry(const QWidget& window);

// Where the frame of a window comes from: its window system, or in tests a
// stand-in for a window manager (one that decorates windows late, say);
// returns no margins before the frame is known. Setting one, or none (the
// window system again), forgets the frames seen so far.
using FrameReport = std::function<QMargins(const QWidget&)>;
void WindowFrameReportSet(FrameReport report);

// Marks a window that draws its face itself: too large, it is shrunk, never
// put into a scroll area, which would cover the drawing.
void WindowFitShrinkOnly(QWidget& window);

// Fits every top-level window when it is shown, and again when a shown window
// grows past the area. Installed once on the interface thread, after the
// application object exists.
void WindowFitInstall();

}  // namespace brunvel
