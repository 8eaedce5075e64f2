// A user at a real X server with a window manager: the pointer moved and
// clicked, keys pressed and text typed through the X server (by xdotool,
// run as a child process while this process keeps serving its events), so
// that modality, stacking, focus and the window manager's placement act on
// the input as they do on a user's.
//
// Writing such a journey:
//   - name its suite ...WindowManagerJourney and derive it from
//     WindowManagerJourneyTest (tests/support/gui/window_manager_journey.h);
//     CTest runs it under tests/support/window_system/run_under_window_manager
//     at 1920x1080, 1366x768 and 1920x1080 at twice the scale, and nowhere else;
//   - act on modal windows with WhenShown<Dialog>(...) as every journey does,
//     but give the input with UserClick/UserClickAt/UserKeys/UserType below:
//     each waits until the window is shown by the window manager, fails the
//     test when the input would reach another window (covered, blocked by a
//     modal one, off the screen, greyed), and returns once the X server's
//     events are served (a click that opens a modal window returns when that
//     window has closed, as QAbstractButton::click does); every wait has a
//     bound and fails naming what it waited for, and none waits on a pointer
//     that does not move;
//   - check placement with OnScreen(window).
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

class QComboBox;
class QWidget;

namespace brunvel::testing {

// True when the process runs on an X server (QT_QPA_PLATFORM=xcb).
bool UnderWindowSystem();

// Waits until the window is visible and the window manager has mapped and
// exposed it; fails the test when that does not happen.
void ShownByWindowManagerWait(QWidget& window);
// Waits until the window holds the keyboard focus the window manager gives;
// fails the test when another window keeps it.
void ActiveWait(QWidget& window);

// A left click at the control's middle, or at a point of the control. Two
// clicks at one place are two clicks, as a user's are, not a double click.
void UserClick(QWidget& control);
void UserClickAt(QWidget& control, QPoint at);
// The pointer put on a point of the control and left to rest there, as a
// user does to read its tip.
void UserPointAt(QWidget& control, QPoint at);
// A right click at the control's middle.
void UserRightClick(QWidget& control);
// The left button pressed at a point of the control, the pointer moved by
// `by` (the program's pixels) with the button held, and released there.
void UserDrag(QWidget& control, QPoint at, QPoint by);
// The combo box's item of this text chosen: the box clicked open, the item
// clicked in its list.
void UserChoose(QComboBox& combo, const QString& text);
// Keys as xdotool names them, pressed in turn on the window, which must be
// the active one: "Return", "Escape", "ctrl+a", "Tab Tab space".
void UserKeys(QWidget& window, const QString& keys);
// Text typed on the window, which must be the active one, into whichever
// control has its focus.
void UserType(QWidget& window, const QString& text);
// Text typed as a user goes on typing once a box over the window has closed:
// the window is let take the keyboard back by itself (a bounded wait, with
// nothing asked of the window manager), and the keys then go wherever the X
// server sends them; the test looks at where they landed.
void UserTypeOnAfterBox(QWidget& window, const QString& text);

// The window with its frame lies on its screen.
::testing::AssertionResult OnScreen(const QWidget& window);

// The window is the window manager's topmost window of this program and the
// one it holds active, as the root window's _NET_CLIENT_LIST_STACKING and
// _NET_ACTIVE_WINDOW say: the window a user sees in front. Waits for it to
// become so; fails naming the window in front when it does not.
::testing::AssertionResult InFrontAndActive(const QWidget& window);

}  // namespace brunvel::testing
