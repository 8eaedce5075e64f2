// The keyboard handed back after a box: a box shown from inside a window (a
// dialog asking "create it?") takes the keyboard while it is open; once it
// has closed the window manager may go on naming the vanished box as the
// active window, and the next key or click would reach no window. The window
// that was active before the box asks for the keyboard again, unless another
// window of the program has taken it meanwhile.
//
//   const ActiveWindowReturn back(parent);  // before the box is shown
//   box.exec();                             // activation asked on leaving
#pragma once

#include <QPointer>
#include <QWidget>

namespace brunvel {

class ActiveWindowReturn {
 public:
  // The active window now, or the window of `fallback` when none is active.
  explicit ActiveWindowReturn(QWidget* fallback);
  ~ActiveWindowReturn();
  ActiveWindowReturn(const ActiveWindowReturn&) = delete;
  ActiveWindowReturn& operator=(const ActiveWindowReturn&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace brunvel
