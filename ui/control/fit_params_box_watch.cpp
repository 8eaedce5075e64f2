// Removal of the control screen's filters before its children go.
#include "ui/control/fit_params_box_watch.h"

namespace brunvel {

void BoxWatchesRemove(QObject& screen) {
  // A filter is taken off every object it watches as it goes.
  const QObjectList children = screen.children();
  for (QObject* child : children)
    if (dynamic_cast<ScreenWatch*>(child) != nullptr) delete child;
}

}  // namespace brunvel
