/*
 * An application-wide event filter, owned by the widget, hides that widget at the first mouse or
 * key press and then deletes itself.
 */
#include "ui/framework/hide_on_next_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace brunvel {

namespace {

class NextInputWatch : public QObject {
 public:
  explicit NextInputWatch(QWidget& widget) : QObject(&widget), widget_(widget) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
      widget_.hide();
      // Deferred because this object is still running its own filter, and the base call below
      // still uses it.
      deleteLater();  // the press itself goes on to its control
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& widget_;
};

}  // namespace

QObject* HideOnNextInput(QWidget& widget) { return new NextInputWatch(widget); }

}  // namespace brunvel
