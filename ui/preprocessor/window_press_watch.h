// Tells when the user presses a mouse button anywhere in one window: a
// window manager raises the window it is clicked in, and may raise it over
// the companions it keeps (a modal window over its own companions), which
// are then brought back up.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace brunvel {

class WindowPressWatch : public QObject {
 public:
  // Watches for as long as `window` lives; `pressed` runs at each press in it.
  WindowPressWatch(QWidget& window, std::function<void()> pressed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> pressed_;
};

}  // namespace brunvel
