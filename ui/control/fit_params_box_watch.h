// The filters that hand the events of the control screen's boxes, buttons and
// recent list to the screen.
#pragma once

#include <QObject>

namespace brunvel {

// A filter that calls the screen: a child of the screen, whatever it watches,
// so that BoxWatchesRemove finds it.
class ScreenWatch : public QObject {
 public:
  explicit ScreenWatch(QObject* screen) : QObject(screen) {}
};

// Takes every ScreenWatch off what it watches. The screen's destruction calls
// it first: its base destroys the boxes later, when the screen's derived
// members are gone, and no event of theirs may reach the screen then.
void BoxWatchesRemove(QObject& screen);

}  // namespace brunvel
