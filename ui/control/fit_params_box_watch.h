// The filters that hand the events of the control screen's parameter boxes
// and of its recent list to the screen.
#pragma once

class QObject;

namespace brunvel {

// Takes them off the boxes. The screen's destruction calls it first: its
// base destroys the boxes later, when the screen's own part is gone, and no
// box's event may reach the screen then.
void BoxWatchesRemove(QObject& screen);

}  // namespace brunvel
