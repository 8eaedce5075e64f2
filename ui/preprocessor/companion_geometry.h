// Placing a companion window of a screen on the screen's monitor: below it
// (or above it, or under the screen moved to the work area's corner), or
// beside another companion; always within the work area and off the
// screen's buttons. Where those places cover the screen, the screen keeps
// its size and the companion takes the room that leaves the user's work in
// sight (CompanionRoomFind), sized down, its controls scrolled inside it; a
// companion placed beside another that finds no such room shares the other's,
// the two one above the other. Placed before the window manager decorated
// it, a companion is placed on an estimate of its frame (its owner's).
#pragma once

#include <QRect>

#include <vector>

class QWidget;

namespace brunvel {

// What of the owner the user works with, on the screen, that no companion
// covers: its plot first (the companion keeps farthest from it when no room
// is left), then the rows that place on it and its buttons.
struct OwnerWork {
  QRect plot;
  std::vector<QRect> rows;
  // The rows that choose the run (its files, its type): kept clear too, but
  // covered before the work where no room is left.
  std::vector<QRect> header;
};

// ownerButtons: the owner's OK and Cancel row, which no companion covers.
void CompanionPlaceBelow(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& companion);
// Level with the anchor's top, on its right or else on its left.
void CompanionPlaceBeside(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& anchor,
                          QWidget& companion);

// A companion placed before the window system decorated it was placed on an
// estimate of its frame: true once, the first time its real frame is known,
// when it is to be placed again.
bool CompanionFrameNowKnown(QWidget& companion);

}  // namespace brunvel
