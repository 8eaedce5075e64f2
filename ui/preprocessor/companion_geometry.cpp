// The below rule of the companion windows on the owner's monitor.
#include "ui/preprocessor/companion_geometry.h"

#include <QScreen>
#include <QWidget>

#include "screens/preprocessor/companion_placement.h"

namespace brunvel {

void CompanionPlaceBelow(QWidget& owner, QWidget& companion) {
  const auto rectOf = [](const QRect& r) { return ScreenRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; };
  const QScreen* display = owner.screen();
  const QRect work = display != nullptr ? display->availableGeometry() : owner.frameGeometry();
  const CompanionPlace place =
      PlaceBelow(rectOf(work), rectOf(owner.frameGeometry()), owner.isMaximized(), companion.frameGeometry().height());
  if (place.ownerMoved) owner.move(place.ownerX, place.ownerY);
  companion.move(place.x, place.y);
}

}  // namespace brunvel
