// Placing a companion window of a screen below it on the screen's monitor
// (or above it, or under the screen moved to the work area's corner).
#pragma once

class QWidget;

namespace brunvel {

void CompanionPlaceBelow(QWidget& owner, QWidget& companion);

}  // namespace brunvel
