/*
 * Hands out one process-wide QApplication, setting the offscreen platform before construction
 * because Qt picks its platform plugin then.
 */
#include "bench/offscreen_application.h"

#include <QByteArray>

namespace brunvel::bench {

QApplication& OffscreenApplication() {
  static int argc = 1;
  static char name[] = "brunvel_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

}  // namespace brunvel::bench
