// The window active before a box asks for the keyboard again once it closed.
#include "ui/framework/active_window_return.h"

#include <QApplication>

namespace brunvel {

ActiveWindowReturn::ActiveWindowReturn(QWidget* fallback) {
  QWidget* active = QApplication::activeWindow();
  if (active == nullptr && fallback != nullptr) active = fallback->window();
  window_ = active;
}

ActiveWindowReturn::~ActiveWindowReturn() {
  if (window_ == nullptr || !window_->isVisible()) return;
  // A window shown meanwhile (the next dialog of the road) keeps the keyboard.
  QWidget* now = QApplication::activeWindow();
  if (now != nullptr && now != window_ && now->isVisible()) return;
  window_->activateWindow();
}

}  // namespace brunvel
