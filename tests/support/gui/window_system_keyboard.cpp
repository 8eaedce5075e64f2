// Keys served one road at a time, and the focus walked by Tab.
#include "tests/support/gui/window_system_keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"

namespace brunvel::testing {

namespace {

// Counts the keys the program has served: the release of each key that is
// not a modifier, which the X server sends after its press.
class KeysServed : public QObject {
 public:
  KeysServed() { qApp->installEventFilter(this); }
  ~KeysServed() override { qApp->removeEventFilter(this); }
  int Count() const { return count_; }

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease && receiver->isWidgetType()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = key->key();
      const bool modifier = code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
                            code == Qt::Key_Meta || code == Qt::Key_AltGr;
      // A release passes up the parents of the control that refused it: it
      // counts once, where it first arrives.
      const std::pair<quint64, int> seen{key->timestamp(), code};
      if (!modifier && !key->isAutoRepeat() && seen != last_) {
        last_ = seen;
        ++count_;
      }
    }
    return false;
  }
  std::pair<quint64, int> last_{};
  int count_ = 0;
};

std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "no control";
  return std::string(focus->metaObject()->className()) + " \"" + focus->objectName().toStdString() + "\" in \"" +
         focus->window()->windowTitle().toStdString() + "\"";
}

}  // namespace

void UserKeysServed(QWidget& window, const QString& keys) {
  const KeysServed served;
  const int pressed = static_cast<int>(keys.split(' ', Qt::SkipEmptyParts).size());
  UserKeys(window, keys);
  EXPECT_TRUE(SettleUntil([&] { return served.Count() >= pressed; })) << "the program did not serve " << keys.toStdString();
}

bool FocusIn(const QWidget& control) {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == &control || control.isAncestorOf(focus));
}

void UserTabTo(QWidget& window, const QWidget& control, const QString& key, int most) {
  for (int press = 0; press < most && !FocusIn(control); ++press) UserKeysServed(window, key);
  ASSERT_TRUE(FocusIn(control)) << most << " presses of " << key.toStdString() << " do not reach "
                                << control.metaObject()->className() << " \"" << control.objectName().toStdString()
                                << "\"; the focus is on " << FocusName();
}

}  // namespace brunvel::testing
