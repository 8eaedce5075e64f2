// What every window-fit test checks of a window on the screen it opens on:
// the frame on the free area, the buttons that end its work whole in sight,
// nothing to scroll sideways to and every tab named whole.
#pragma once

#include <QAbstractButton>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace brunvel::testing {

// "x,y wxh", for failure messages.
std::string RectText(const QRect& rect);

// The window's end buttons shown: its OK (1) and Cancel (2), the buttons of
// its button boxes, and the buttons of the identifiers given.
std::vector<QAbstractButton*> EndButtons(QWidget& window, const std::vector<int>& others = {});

// The text fields of the window shown whose text does not fit their width
// (a "[none]" cut to "one]" reads as something else), each named with its text.
std::vector<std::string> FieldsWithTextCut(const QWidget& window);

// The headings and cells of the lists and tables of the window shown whose
// text does not fit their column, each named with its text.
std::vector<std::string> ListTextsCut(const QWidget& window);

// The buttons given that a companion of the window's owner covers (another
// window on show that the same owner owns), each named with that companion.
std::vector<std::string> ButtonsUnderOwnersCompanions(const QWidget& window,
                                                      const std::vector<QAbstractButton*>& buttons);

// Once the events waiting are served: the frame, title bar included, inside
// the available area; each button given whole in sight inside it; nothing
// scrolled sideways; each tab named whole. Saves a screenshot named
// window_fit_<screen>_<name> for a person to look at.
void ExpectFits(QWidget& window, const std::string& name, const std::vector<QAbstractButton*>& buttons);

// While it lives, a window manager that decorates each window shown from now
// on with `frame` only once the events waiting at its showing are served, as
// one decorating a window once it is mapped: until then the window has no
// frame known, and the fitting estimates it from the frames seen since (those
// of the windows shown before, the platform's own). The window is then told
// it moved, as the window system tells it.
class LateFrames {
 public:
  explicit LateFrames(const QMargins& frame);
  ~LateFrames();
  LateFrames(const LateFrames&) = delete;
  LateFrames& operator=(const LateFrames&) = delete;

 private:
  std::unique_ptr<QObject> decorator_;
};

}  // namespace brunvel::testing
