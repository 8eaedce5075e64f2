// A note that stays only until the user moves on: the widget is hidden at the
// next mouse press or key press anywhere in the program.
#pragma once

class QObject;
class QWidget;

namespace brunvel {

// Watches the program's input for the widget and hides it at the next press.
// The watcher is the widget's child; deleting it ends the watch (a later use
// of the widget that must stay up deletes it first).
QObject* HideOnNextInput(QWidget& widget);

}  // namespace brunvel
