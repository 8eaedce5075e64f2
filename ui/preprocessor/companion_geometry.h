// Placing a companion window of a screen on the screen's monitor: below it
// (or above it, or under the screen moved to the work area's corner), or
// beside another companion; always within the work area and off the
// screen's buttons, and where those places cover the screen, clear of its
// controls (WindowPlaceOffOwner).
#pragma once

class QWidget;

namespace brunvel {

// ownerButtons: the owner's OK and Cancel row, which no companion covers.
void CompanionPlaceBelow(QWidget& owner, const QWidget* ownerButtons, QWidget& companion);
// Level with the anchor's top, on its right or else on its left.
void CompanionPlaceBeside(QWidget& owner, const QWidget* ownerButtons, QWidget& anchor, QWidget& companion);

}  // namespace brunvel
