// Preloaded into a Qt program (LD_PRELOAD) to time its start-up as a whole
// process: the process ends right after the first paint of a top-level widget
// of the class named by BRUNVEL_FIRST_PAINT_CLASS, so its wall time is the time
// to a window on the screen. With BRUNVEL_FIRST_PAINT_ANSWER set it also
// answers every message box with its default button, so that a first start in
// an empty profile (which asks before making the preferences file) runs unattended.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

class FirstPaintExit : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && std::getenv("BRUNVEL_FIRST_PAINT_ANSWER") != nullptr) {
      // The program's message box, known by its name: this library links only Qt.
      auto* box = qobject_cast<QDialog*>(object);
      if (box != nullptr && box->objectName() == QStringLiteral("messageBox"))
        QTimer::singleShot(0, box, [box] { Answer(box); });
    }
    if (event->type() == QEvent::Paint && Watched(object)) {
      // After this paint has reached the window, not before it.
      QTimer::singleShot(0, [] { _exit(0); });
    }
    return false;
  }

 private:
  static bool Watched(QObject* object) {
    const auto* widget = qobject_cast<QWidget*>(object);
    const char* wanted = std::getenv("BRUNVEL_FIRST_PAINT_CLASS");
    return widget != nullptr && widget->isWindow() && wanted != nullptr &&
           std::strcmp(widget->metaObject()->className(), wanted) == 0;
  }
  static void Answer(QDialog* box) {
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
      if (button->isDefault()) {
        button->click();
        return;
      }
    }
    box->accept();
  }
};

void FirstPaintExitInstall() { QCoreApplication::instance()->installEventFilter(new FirstPaintExit); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(FirstPaintExitInstall)
