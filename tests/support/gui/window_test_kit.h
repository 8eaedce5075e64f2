// What the window tests share: finding a control within a window, clicking
// and typing as a user would, acting on a window once it shows, and saving
// screenshots into the one screenshot folder.
#pragma once

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace brunvel::testing {

// Finding controls. Controls carry their identifiers as object names, and
// identifiers repeat between pages, so a control is looked up within the
// window or page that holds it; a missing control fails the test.
template <class Widget>
Widget* Child(const QWidget& parent, const QString& name) {
  Widget* widget = parent.findChild<Widget*>(name);
  EXPECT_NE(widget, nullptr) << "no control " << name.toStdString();
  return widget;
}
template <class Widget>
Widget* Child(const QWidget& parent, int id) {
  return Child<Widget>(parent, QString::number(id));
}

// The standard button `which` of the dialog's button box.
QPushButton* StandardButton(const QWidget& dialog, QDialogButtonBox::StandardButton which);
void ClickOk(const QWidget& dialog);
void ClickCancel(const QWidget& dialog);

// Mouse and keyboard input delivered straight to the widget, as a user's
// would be, without the window having to be shown or active. A press holds
// its button until the release; a move carries the buttons held during it.
void MousePress(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void MouseMove(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton);
void MouseRelease(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void MouseClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void MouseDrag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton);
void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());

// Input as the platform hands a user's to a shown window: a click at a point
// of the window reaches whatever control lies there by then (and takes the
// focus as a real click does), keys reach whichever control has the focus.
// Each is delivered at once, without serving the events waiting, so that a
// worker's end cannot come between the input of one test step.
void WindowClick(QWidget& window, QPoint at);
void WindowKeyClick(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString());
void WindowType(QWidget& window, const QString& text);
// Where the control's middle is in its window.
QPoint WindowPointOf(const QWidget& control);

// Acting on windows that a modal loop shows (dialogs and popup menus). A test arranges the action, then
// opens the window; the action runs from the window's own event loop.
namespace detail {
void WhenModalShown(const QMetaObject& type, std::function<void(QWidget&)> act);
}
// Runs act on the next visible modal window (or popup menu) of type Window
// that no earlier action has acted on, as soon as it shows.
template <class Window>
void WhenShown(std::function<void(Window&)> act) {
  detail::WhenModalShown(Window::staticMetaObject, [act](QWidget& window) { act(static_cast<Window&>(window)); });
}
// Runs act once this window is next visible.
void WhenShown(QWidget& window, std::function<void()> act);
// Drops the actions arranged for windows of a type that have not shown: an
// action belongs to its test, whose locals it may hold.
void WhenShownDropPending();

// Serves the events waiting now, and keeps serving them for at least the
// given time (for posted work behind a timer).
void Settle(int milliseconds = 0);
// Serves events until done() holds (true) or the time is up (false): the
// wait for work whose end the test can see.
bool SettleUntil(const std::function<bool()>& done, int timeoutMilliseconds = 10000);

// The page of that kind on a tab dialog (the preferences), made its current
// page as a click on its tab does; the test fails when it has none.
template <class Page>
QWidget& PageShow(QWidget& dialog) {
  auto* page = dialog.findChild<Page*>();
  EXPECT_NE(page, nullptr);
  if (auto* tabs = dialog.findChild<QTabWidget*>()) tabs->setCurrentWidget(page);
  Settle();
  return *page;
}

// The smallest rectangle holding every pixel darker than mid grey: where a
// control's text is drawn, and which way it runs (empty when nothing is).
QRect InkBounds(const QImage& image);

// The scroll areas holding the window's own controls (a window fitted to a
// small screen, a page that scrolls; not those of its companion windows) whose content is wider than they show, so that
// the user would scroll sideways, each named with both widths; empty when
// every control is reached by scrolling down at most.
std::vector<std::string> SidewaysScrolling(const QWidget& window);

// The tabs of every tab row in the window whose names do not show whole
// (elided or cut off by the row's end), each named; empty when each tab's
// name is readable, in the row or after its scroll buttons.
std::vector<std::string> TabsNotNamedWhole(const QWidget& window);

// Screenshots of windows for a person to look at: <name>.png in the
// screenshots folder beside the test program (build/tests/screenshots).
std::filesystem::path ScreenshotFolder();
// What the widget shows at its current size.
void Screenshot(QWidget& widget, const std::string& name);
void Screenshot(const QImage& image, const std::string& name);
// The screen the tests run on, for the screenshots' names: its size in
// pixels and, when scaled, the scale ("1366x768", "2560x1440_x2").
std::string ScreenName();

}  // namespace brunvel::testing

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
