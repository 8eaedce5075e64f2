// The window tests' finders, input, waiting and screenshots.
#include "tests/support/gui/window_test_kit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <cmath>

namespace brunvel::testing {

QPushButton* StandardButton(const QWidget& dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  QPushButton* button = box != nullptr ? box->button(which) : nullptr;
  EXPECT_NE(button, nullptr) << "no standard button " << which;
  return button;
}

void ClickOk(const QWidget& dialog) { StandardButton(dialog, QDialogButtonBox::Ok)->click(); }
void ClickCancel(const QWidget& dialog) { StandardButton(dialog, QDialogButtonBox::Cancel)->click(); }

namespace {

// One mouse event: the button that changed (none for a move) and the buttons
// held once it has happened.
void MouseSend(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Looks for a window every few milliseconds; once found, stops looking and
// acts on it (the action may run a modal loop of its own).
void WhenFound(QObject* owner, std::function<QWidget*()> find, std::function<void(QWidget&)> act) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
    QWidget* window = find();
    if (window == nullptr) return;
    timer->stop();
    timer->deleteLater();
    act(*window);
  });
  timer->start();
}

}  // namespace

void MousePress(QWidget* widget, QPoint at, Qt::MouseButton button) {
  MouseSend(widget, QEvent::MouseButtonPress, at, button, button);
}
void MouseMove(QWidget* widget, QPoint at, Qt::MouseButtons held) {
  MouseSend(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}
void MouseRelease(QWidget* widget, QPoint at, Qt::MouseButton button) {
  MouseSend(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
void MouseClick(QWidget* widget, QPoint at, Qt::MouseButton button) {
  MousePress(widget, at, button);
  MouseRelease(widget, at, button);
}
void MouseDrag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button) {
  MousePress(widget, from, button);
  MouseMove(widget, to, button);
  MouseRelease(widget, to, button);
}

void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

namespace {

// Increasing event times a second apart: no two clicks make a double click.
ulong NextInputTime() {
  static ulong time = 0;
  return time += 1000;
}

}  // namespace

void WindowClick(QWidget& window, QPoint at) {
  QWindow* handle = window.windowHandle();
  ASSERT_NE(handle, nullptr) << "the window is not shown";
  const QPointF global = window.mapToGlobal(QPointF(at));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    qt_handleMouseEvent(handle, QPointF(at), global, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::LeftButton, type, Qt::NoModifier, static_cast<int>(NextInputTime()));
}

void WindowKeyClick(QWidget& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWindow* handle = window.windowHandle();
  ASSERT_NE(handle, nullptr) << "the window is not shown";
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    qt_handleKeyEvent(handle, type, key, modifiers, text);
}

void WindowType(QWidget& window, const QString& text) {
  for (const QChar c : text) WindowKeyClick(window, c.unicode(), Qt::NoModifier, QString(c));
}

QPoint WindowPointOf(const QWidget& control) { return control.mapTo(control.window(), control.rect().center()); }

// A window that was acted on carries a mark, so that an action arranged for
// the next window (a sheet that rebuilds itself) does not act on it again
// while it is still closing.
namespace {
// The owner of the actions waiting for a window of a type; made on first use.
QObject* pendingActions = nullptr;
QObject* PendingActions() {
  if (pendingActions == nullptr) pendingActions = new QObject(QCoreApplication::instance());
  return pendingActions;
}
}  // namespace

void WhenShownDropPending() {
  delete pendingActions;
  pendingActions = nullptr;
}

void detail::WhenModalShown(const QMetaObject& type, std::function<void(QWidget&)> act) {
  WhenFound(
      PendingActions(),
      [&type]() -> QWidget* {
        // A popup menu's loop holds the user as a modal window's does.
        for (QWidget* window : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
          if (window != nullptr && window->metaObject()->inherits(&type) && window->isVisible() &&
              !window->property("actedOn").toBool())
            return window;
        }
        return nullptr;
      },
      [act](QWidget& window) {
        window.setProperty("actedOn", true);
        act(window);
        // An action its test stopped with a fatal failure leaves its window
        // open, and the modal loop showing it would then wait for ever:
        // hidden, without the questions its close may ask, it lets the test
        // end on its failure.
        if (::testing::Test::HasFatalFailure() && window.isVisible()) window.hide();
      });
}

void WhenShown(QWidget& window, std::function<void()> act) {
  WhenFound(
      &window, [&window] { return window.isVisible() ? &window : nullptr; }, [act](QWidget&) { act(); });
}

void Settle(int milliseconds) {
  SettleUntil([] { return false; }, milliseconds);
}

bool SettleUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  // Sleeps between events instead of asking for them in a busy loop; the
  // timer wakes the wait at the latest a few milliseconds later, to look at
  // the condition again (work on other threads may change it).
  QTimer wake;
  wake.start(5);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
    if (timer.elapsed() >= timeoutMilliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

std::filesystem::path ScreenshotFolder() {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  QDir().mkpath(folder);
  return folder.toStdString();
}

QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

void Screenshot(QWidget& widget, const std::string& name) { Screenshot(widget.grab().toImage(), name); }

void Screenshot(const QImage& image, const std::string& name) {
  const std::filesystem::path path = ScreenshotFolder() / (name + ".png");
  EXPECT_TRUE(image.save(QString::fromStdString(path.string()))) << "screenshot not saved: " << path;
}

std::vector<std::string> SidewaysScrolling(const QWidget& window) {
  std::vector<std::string> found;
  for (const QScrollArea* scroll : window.findChildren<QScrollArea*>()) {
    if (scroll->window() != &window || !scroll->isVisible() || scroll->widget() == nullptr) continue;
    const int shown = scroll->viewport()->width();
    const int content = std::max(scroll->widget()->width(), scroll->widget()->minimumSizeHint().width());
    if (content > shown || scroll->horizontalScrollBar()->maximum() > 0) {
      found.push_back("\"" + scroll->objectName().toStdString() + "\" shows " + std::to_string(shown) + " of " +
                      std::to_string(content) + " pixels");
    }
  }
  return found;
}

std::vector<std::string> TabsNotNamedWhole(const QWidget& window) {
  std::vector<std::string> found;
  for (const QTabBar* bar : window.findChildren<QTabBar*>()) {
    if (bar->window() != &window || !bar->isVisible()) continue;
    // A tab as wide as its name and the style's room around it shows its name whole.
    const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int tab = 0; tab < bar->count(); ++tab) {
      const QString name = bar->tabText(tab);
      const QRect place = bar->tabRect(tab);
      if (place.width() < bar->fontMetrics().horizontalAdvance(name) + room) {
        found.push_back(name.toStdString() + " narrower than its name");
      } else if (!bar->usesScrollButtons() && place.right() >= bar->width()) {
        found.push_back(name.toStdString() + " beyond the row, which has no scroll buttons");
      }
    }
    // The row itself shows whole, not cut by a scroll area around it.
    if (bar->visibleRegion().boundingRect() != bar->rect()) found.push_back("the tab row is cut");
  }
  return found;
}

std::string ScreenName() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double scale = screen->devicePixelRatio();
  const QSize pixels = screen->geometry().size() * scale;
  std::string name = std::to_string(pixels.width()) + "x" + std::to_string(pixels.height());
  if (scale != 1.0) name += "_x" + std::to_string(static_cast<int>(std::lround(scale)));
  return name;
}

}  // namespace brunvel::testing
