// Input through the X server by xdotool, and the checks that it reaches the
// window and control meant.
#include "tests/support/gui/window_system_user.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel::testing {

namespace {

// Far longer than any window takes to show on a busy machine: the wait ends
// as soon as the window is there, and only a window that never shows meets it.
constexpr int kWindowWaitMilliseconds = 60000;
// How long a window that should have the keyboard is given before the user
// activates it: not a check, only when to act.
constexpr int kActivationGraceMilliseconds = 1000;

std::string Named(const QWidget* widget) {
  if (widget == nullptr) return "nothing of this program";
  const QWidget* window = widget->window();
  std::string name = widget->metaObject()->className();
  if (!widget->objectName().isEmpty()) name += " " + widget->objectName().toStdString();
  if (window != widget) name += " in";
  if (window != widget || !window->windowTitle().isEmpty())
    name += " window \"" + window->windowTitle().toStdString() + "\"";
  return name;
}

// Runs the program while serving this process's events (the input it gives
// may open a modal window, whose loop then runs here); returns what it printed.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const bool ended =
      SettleUntil([&process] { return process.state() == QProcess::NotRunning; }, kWindowWaitMilliseconds);
  EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << " " << arguments.join(' ').toStdString()
      << " failed: " << process.errorString().toStdString() << " " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The X server's events to this process served, as far as a mark made now.
//
// The server sends a client its events in the order it makes them, but Qt
// reads them on a thread of its own and serves them later: a round trip to
// the server (QGuiApplication::sync) proves them sent, not served, and on a
// busy machine a click or key could then still be on its way when the test
// looks at its effect. So a property of a window of this process that no one
// else touches (WM_ICON_NAME of a window never shown) is changed by another
// client after the input, and once Qt has read the change, everything the
// server sent before it has been read and served too. The change carries the
// server's time, the clock its input events are stamped by.
//
// A button press the window manager holds to look at first (openbox does so
// on a window it has not yet activated) is sent to this program only once
// the window manager lets it go, and may then come after a later mark: a
// click waits for its press itself (see ButtonClickAt).
class ServedMark : public QAbstractNativeEventFilter {
 public:
  ServedMark() {
    window_.create();
    qApp->installNativeEventFilter(this);
  }

  // Returns the server's time of the mark.
  quint32 Wait() {
    const quint32 mark = ++made_;
    Run(QStringLiteral("xdotool"),
        {"set_window", "--icon-name", QString::number(mark), QString::number(window_.winId())});
    EXPECT_TRUE(SettleUntil([this, mark] { return seen_ >= mark; }, kWindowWaitMilliseconds))
        << "the X server's events up to mark " << mark << " did not reach this program";
    // The events read before the mark are handed to the windows as the
    // events are next served.
    QCoreApplication::processEvents();
    return seenTime_;
  }

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // An X PropertyNotify: its type in the first byte, the window, the
    // property and the server's time in the words at bytes 4, 8 and 12.
    constexpr quint8 kPropertyNotify = 28;
    constexpr quint32 kWmIconName = 37;  // a predefined atom
    if (type != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    quint32 window = 0, atom = 0, time = 0;
    std::memcpy(&window, bytes + 4, sizeof window);
    std::memcpy(&atom, bytes + 8, sizeof atom);
    std::memcpy(&time, bytes + 12, sizeof time);
    if ((bytes[0] & 0x7f) == kPropertyNotify && window == window_.winId() && atom == kWmIconName) {
      ++seen_;
      seenTime_ = time;
    }
    return false;
  }

  QWindow window_;
  quint32 made_ = 0;
  quint32 seen_ = 0;
  quint32 seenTime_ = 0;
};

ServedMark& Served() {
  static ServedMark& served = *new ServedMark;  // for the whole process, as the application's filters are
  return served;
}

// xdotool with the arguments, and then every event the X server made of its
// input served.
QString Xdotool(const QStringList& arguments) {
  const QString printed = Run(QStringLiteral("xdotool"), arguments);
  Served().Wait();
  return printed;
}

// The window manager's frame around a window: the window's parent.
WId FrameOf(WId window) {
  const QString tree = Run(QStringLiteral("xwininfo"), {"-tree", "-id", QString::number(window)});
  const QRegularExpressionMatch parent = QRegularExpression("Parent window id: (0x[0-9a-fA-F]+)").match(tree);
  return parent.hasMatch() ? parent.captured(1).toULongLong(nullptr, 16) : 0;
}

// The X server's pixels of a point on the program's screen.
QPoint ServerPoint(const QWidget& window, QPointF global) {
  const qreal ratio = window.windowHandle()->devicePixelRatio();
  return {static_cast<int>(std::floor(global.x() * ratio)), static_cast<int>(std::floor(global.y() * ratio))};
}

// The shown window of this program that is this X window or lies in this
// frame, if any.
const QWidget* WindowWithId(WId id) {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->internalWinId() == id || FrameOf(window->internalWinId()) == id))
      return window;
  return nullptr;
}

// Where a user clicks a control: a check box or radio button on its box and
// text (the rest of its width takes no click), anything else in its middle.
QPoint ClickPoint(const QWidget& control) {
  const auto* radio = qobject_cast<const QRadioButton*>(&control);
  const auto* check = qobject_cast<const QCheckBox*>(&control);
  if (radio == nullptr && check == nullptr) return control.rect().center();
  const QAbstractButton& button = radio != nullptr ? static_cast<const QAbstractButton&>(*radio) : *check;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  return button.style()
      ->subElementRect(radio != nullptr ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option,
                       &button)
      .center();
}

// Records where the mouse presses of a click go and whether a button was
// released after them, while it lives.
class PressRecorder : public QObject {
 public:
  explicit PressRecorder(const QWidget& meant) : meant_(&meant) { qApp->installEventFilter(this); }
  ~PressRecorder() override { qApp->removeEventFilter(this); }
  bool Reached() const { return reached_; }
  bool Pressed() const { return first_ != nullptr; }
  bool Released() const { return released_; }
  const QWidget* FirstReceiver() const { return first_; }
  // The server's time of the first press.
  quint32 Time() const { return time_; }

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && first_ != nullptr) released_ = true;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr) return false;
    if (first_ == nullptr) {
      first_ = widget;
      time_ = static_cast<quint32>(static_cast<const QInputEvent*>(event)->timestamp());
    }
    if (!meant_.isNull() && (widget == meant_ || meant_->isAncestorOf(widget))) reached_ = true;
    return false;
  }
  const QPointer<const QWidget> meant_;
  QPointer<const QWidget> first_;
  quint32 time_ = 0;
  bool reached_ = false;
  bool released_ = false;
};

}  // namespace

bool UnderWindowSystem() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void ShownByWindowManagerWait(QWidget& window) {
  const bool shown = SettleUntil(
      [&window] {
        return window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed();
      },
      kWindowWaitMilliseconds);
  if (shown) return;
  // What the X server says of the window and its frame, for the reason.
  const auto mapState = [](WId id) {
    const QString told = Run(QStringLiteral("xwininfo"), {"-id", QString::number(id)});
    return QRegularExpression("Map State: (\\w+)").match(told).captured(1).toStdString();
  };
  std::string state;
  if (const WId id = window.internalWinId(); id != 0) {
    state = "; X window " + mapState(id);
    if (const WId frame = FrameOf(id); frame != 0) state += ", its frame " + mapState(frame);
  }
  ADD_FAILURE() << Named(&window) << " is not shown by the window manager: visible " << window.isVisible()
                << ", exposed " << (window.windowHandle() != nullptr && window.windowHandle()->isExposed()) << state;
}

void ActiveWait(QWidget& window) {
  ShownByWindowManagerWait(window);
  const auto hasKeyboard = [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); };
  // When a window closes, the window manager may give the keyboard to no
  // window at all; a user then brings the window to the front, as this does
  // through the window manager.
  if (!SettleUntil(hasKeyboard, kActivationGraceMilliseconds))
    Xdotool({"windowactivate", QString::number(window.winId())});
  const bool active = SettleUntil(hasKeyboard, kWindowWaitMilliseconds);
  EXPECT_TRUE(active) << Named(&window) << " does not get the keyboard; the active window is "
                      << Named(QApplication::activeWindow());
}

void UserClick(QWidget& control) { UserClickAt(control, ClickPoint(control)); }

namespace {

// The pointer put on a point of the control, as a user puts it there: the
// control shown, enabled and scrolled to, the point on the screen and on the
// control's own window rather than a window over it. Fails the test otherwise.
void PointerPut(QWidget& control, QPoint at) {
  QWidget& window = *control.window();
  ShownByWindowManagerWait(window);
  // A control may show only once the events its window posted are served.
  ASSERT_TRUE(SettleUntil([&control] { return control.isVisible(); }, kWindowWaitMilliseconds))
      << Named(&control) << " is hidden";
  ASSERT_TRUE(control.isEnabled()) << Named(&control) << " is greyed";
  // The point of a control in a scrolling part of its window is scrolled to,
  // as a user does (a large control, a field of check boxes say, may be in
  // sight while the point clicked is not).
  for (QWidget* outer = control.parentWidget(); outer != nullptr; outer = outer->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(outer); scroll != nullptr && scroll->widget() != nullptr) {
      const QPoint inContent = control.mapTo(scroll->widget(), at);
      scroll->ensureVisible(inContent.x(), inContent.y());
    }
  Settle();
  const QPoint point = ServerPoint(window, control.mapToGlobal(QPointF(at)));
  const QScreen& screen = *window.screen();
  const QRect serverScreen(ServerPoint(window, screen.geometry().topLeft()),
                           ServerPoint(window, screen.geometry().bottomRight() + QPoint(1, 1)));
  ASSERT_TRUE(serverScreen.contains(point)) << Named(&control) << " lies off the screen, at " << point.x() << ","
                                            << point.y();

  // The pointer on the control's window, not on a window over it. A window
  // just shown may still be placed or raised by the window manager, and this
  // process learns its place only from the events that follow: the point is
  // taken again until the control's window lies under the pointer.
  //
  // Moved without xdotool's --sync, which waits for the pointer to leave the
  // place it was at, and so waits in vain (some 16 s) when it is there
  // already: the server moves the pointer as it takes the request, so the
  // location asked after it on the same connection is the new one.
  const QPointer<QWidget> shown(&control);
  WId pointerWindow = 0;
  QString location;
  const auto onItsWindow = [&] {
    if (shown.isNull() || !control.isVisible()) return true;
    const QPoint now = ServerPoint(window, control.mapToGlobal(QPointF(at)));
    location = Xdotool(
        {"mousemove", QString::number(now.x()), QString::number(now.y()), "getmouselocation", "--shell"});
    const QRegularExpressionMatch under = QRegularExpression("WINDOW=(\\d+)").match(location);
    pointerWindow = under.hasMatch() ? under.captured(1).toULongLong() : 0;
    return pointerWindow == window.internalWinId() || pointerWindow == FrameOf(window.internalWinId());
  };
  const bool onIt = SettleUntil(onItsWindow, kWindowWaitMilliseconds);
  ASSERT_TRUE(!shown.isNull() && control.isVisible()) << "the control meant went from the screen before the pointer";
  if (onIt) return;
  ASSERT_NE(pointerWindow, 0u) << location.toStdString();
  FAIL() << "the pointer meant for " << Named(&control) << " would land on " << Named(WindowWithId(pointerWindow))
         << " (X window " << pointerWindow << ")";
}

// Where the last press of a mouse button went (the program's pixels on the
// screen), and the server's time it was made at.
struct Press {
  bool made = false;
  QPointF at;
  quint32 time = 0;
};
Press lastPress;

// A press where the last one went, sooner after it than the double-click
// time, would make the two a double click. A user who means two clicks lets
// that time pass, and so does this: Qt measures it between the presses' own
// times, which the X server stamps, so the wait lasts until the server's
// clock has passed it.
void PressAlone(QPointF at) {
  const QStyleHints& hints = *QGuiApplication::styleHints();
  const qreal near = hints.mouseDoubleClickDistance();
  if (!lastPress.made || std::abs(at.x() - lastPress.at.x()) > near || std::abs(at.y() - lastPress.at.y()) > near)
    return;
  const quint32 apart = static_cast<quint32>(hints.mouseDoubleClickInterval()) + 1;
  // The server's times wrap around; a difference is read modulo 2^32.
  for (quint32 since = Served().Wait() - lastPress.time; since < apart; since = Served().Wait() - lastPress.time)
    Settle(static_cast<int>(apart - since));
}

// The mouse button xdotool numbers `button` (1 left, 3 right) pressed where
// the pointer is, with `action` ("click", "mousedown"). The press must reach
// the control: it is waited for, as the window manager may hold it before
// it lets it go to the program (a click that opens a modal window returns
// once that window has closed); a click's release is served too. Fails the
// test when the press reached another control or none.
void ButtonPress(QWidget& control, QPoint at, const char* action, const char* button) {
  QWidget& window = *control.window();
  const QPointF global = control.mapToGlobal(QPointF(at));
  PressAlone(global);
  const PressRecorder recorder(control);
  Xdotool({action, button});
  const bool pressed = SettleUntil([&recorder] { return recorder.Pressed(); }, kWindowWaitMilliseconds);
  // The release left the server before the press reached this program, so
  // a mark made now comes after it.
  if (pressed && std::strcmp(action, "click") == 0 && !recorder.Released()) Served().Wait();
  if (pressed) lastPress = {true, global, recorder.Time()};
  const QWidget* modal = QApplication::activeModalWidget();
  EXPECT_TRUE(recorder.Reached()) << "the press did not reach " << Named(&control) << "; it reached "
                                  << Named(recorder.FirstReceiver())
                                  << (modal != nullptr && modal != &window ? "; the modal window open is " + Named(modal)
                                                                           : std::string());
}

// A click of the mouse button xdotool numbers `button` (1 left, 3 right).
void ButtonClickAt(QWidget& control, QPoint at, const char* button) {
  PointerPut(control, at);
  if (::testing::Test::HasFatalFailure()) return;
  ButtonPress(control, at, "click", button);
}

}  // namespace

void UserClickAt(QWidget& control, QPoint at) { ButtonClickAt(control, at, "1"); }

void UserPointAt(QWidget& control, QPoint at) { PointerPut(control, at); }

void UserRightClick(QWidget& control) { ButtonClickAt(control, control.rect().center(), "3"); }

void UserDrag(QWidget& control, QPoint at, QPoint by) {
  QWidget& window = *control.window();
  PointerPut(control, at);
  if (::testing::Test::HasFatalFailure()) return;
  ButtonPress(control, at, "mousedown", "1");
  // A hand moves the pointer through the points between, each of which the
  // control follows.
  constexpr int kSteps = 8;
  const QPointF start = control.mapToGlobal(QPointF(at));
  for (int step = 1; step <= kSteps; ++step) {
    const QPoint point = ServerPoint(window, start + QPointF(by) * step / kSteps);
    Xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
  }
  Xdotool({"mouseup", "1"});
}

void UserChoose(QComboBox& combo, const QString& text) {
  const int index = combo.findText(text);
  ASSERT_GE(index, 0) << Named(&combo) << " offers no \"" << text.toStdString() << "\"";
  UserClick(combo);
  QAbstractItemView& list = *combo.view();
  ShownByWindowManagerWait(*list.window());
  const QModelIndex item = combo.model()->index(index, combo.modelColumn(), combo.rootModelIndex());
  list.scrollTo(item);
  UserClickAt(*list.viewport(), list.visualRect(item).center());
  EXPECT_EQ(combo.currentText(), text) << Named(&combo);
}

void UserKeys(QWidget& window, const QString& keys) {
  ActiveWait(window);
  Xdotool(QStringList{"key", "--delay", "20"} + keys.split(' ', Qt::SkipEmptyParts));
}

void UserType(QWidget& window, const QString& text) {
  ActiveWait(window);
  // The X server queues every key in order, so no pause between keys is
  // needed for them to arrive; xdotool's default of 12 ms a key made a long
  // path the slowest step of a journey.
  Xdotool({"type", "--delay", "1", "--", text});
}

void UserTypeOnAfterBox(QWidget& window, const QString& text) {
  ShownByWindowManagerWait(window);
  SettleUntil([&window] { return QGuiApplication::focusWindow() == window.windowHandle(); }, kWindowWaitMilliseconds);
  Xdotool({"type", "--delay", "1", "--", text});
}

::testing::AssertionResult OnScreen(const QWidget& window) {
  // The window manager decorates and places a window after it is mapped, and
  // the frame Qt reports may lag a step behind: the placement it settles on
  // is the one a user sees.
  const auto within = [&window] { return window.screen()->availableGeometry().contains(window.frameGeometry()); };
  if (SettleUntil(within, kWindowWaitMilliseconds)) return ::testing::AssertionSuccess();
  const QRect frame = window.frameGeometry();
  const QRect screen = window.screen()->availableGeometry();
  return ::testing::AssertionFailure() << Named(&window) << " at " << frame.x() << "," << frame.y() << " "
                                       << frame.width() << "x" << frame.height() << " is not within the screen's "
                                       << screen.width() << "x" << screen.height();
}

namespace {

// The X windows a property of the root window lists, in its order.
std::vector<WId> RootWindowList(const char* property) {
  const QString printed = Run(QStringLiteral("xprop"), {"-root", property});
  std::vector<WId> ids;
  QRegularExpressionMatchIterator found = QRegularExpression("0x[0-9a-fA-F]+").globalMatch(printed);
  while (found.hasNext()) ids.push_back(found.next().captured(0).toULongLong(nullptr, 16));
  return ids;
}

// The topmost shown window of this program in the window manager's stacking.
const QWidget* TopOfStacking() {
  const std::vector<WId> stacking = RootWindowList("_NET_CLIENT_LIST_STACKING");
  for (auto id = stacking.rbegin(); id != stacking.rend(); ++id)
    if (const QWidget* window = WindowWithId(*id)) return window;
  return nullptr;
}

const QWidget* ActiveOfWindowManager() {
  const std::vector<WId> active = RootWindowList("_NET_ACTIVE_WINDOW");
  return active.empty() ? nullptr : WindowWithId(active.front());
}

}  // namespace

::testing::AssertionResult InFrontAndActive(const QWidget& window) {
  const QWidget* top = nullptr;
  const QWidget* active = nullptr;
  const auto inFront = [&] {
    top = TopOfStacking();
    active = ActiveOfWindowManager();
    return top == &window && active == &window;
  };
  if (SettleUntil(inFront, kWindowWaitMilliseconds)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Named(&window) << " is not in front: the topmost window is " << Named(top)
                                       << ", the active one " << Named(active);
}

}  // namespace brunvel::testing
