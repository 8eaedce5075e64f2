// A press in a watched window, seen by the application before any of its
// controls takes it.
#include "ui/preprocessor/window_press_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace brunvel {

WindowPressWatch::WindowPressWatch(QWidget& window, std::function<void()> pressed)
    : QObject(&window), window_(window), pressed_(std::move(pressed)) {
  qApp->installEventFilter(this);
}

bool WindowPressWatch::eventFilter(QObject* watched, QEvent* event) {
  // A press a control leaves goes on to its parent, and is told again.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == &window_)
    pressed_();
  return false;
}

}  // namespace brunvel
