// A user who works from the keyboard alone at a real X server with a window
// manager: keys pressed through the X server (tests/support/gui/window_system_user.h)
// and served by the program before the next step, and the focus walked by Tab
// to a control as such a user walks it, never by the mouse.
//
//   UserTabTo(screen, *Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
//   UserKeysServed(screen, "space");
#pragma once

#include <QString>

class QWidget;

namespace brunvel::testing {

// The keys pressed on the window (which must be the active one), each as
// xdotool names it ("Tab", "shift+Tab", "ctrl+a"); returns once the program
// has served every one of them, whichever window took it.
void UserKeysServed(QWidget& window, const QString& keys);

// Whether the keyboard focus is on the control or inside it.
bool FocusIn(const QWidget& control);

// `key` (Tab, or shift+Tab to walk back) pressed on the window until the
// control has the keyboard focus; fails the test, naming the control that
// has it, when `most` presses do not get there.
void UserTabTo(QWidget& window, const QWidget& control, const QString& key = QStringLiteral("Tab"), int most = 200);

}  // namespace brunvel::testing
