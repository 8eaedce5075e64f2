// Start-up of Brunvel: the application object, numbers in the C locale, the
// core's services, and the main window.
#include <QApplication>
#include <QMainWindow>

#include "platform/numeric_locale.h"
#include "platform/trace.h"
#include "ui/shell/interface_services.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Brunvel");
  brunvel::NumericLocaleUseC();
  brunvel::TraceEnableFromEnvironment();
  brunvel::InstallInterfaceServices();

  QMainWindow mainWindow;
  mainWindow.setWindowTitle("Brunvel");
  mainWindow.resize(900, 600);
  mainWindow.show();
  return QApplication::exec();
}
