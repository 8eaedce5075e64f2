// Start-up of Brunvel: the application object, numbers in the C locale, the
// core's services, then the program's own start-up and its main window. The
// OpenMP runtime's settings are in place before main() (the library that
// brunvel_openmp_startup links sets them).
#include <QApplication>
#include <QObject>

#include <string>

#include "platform/file_size_signal.h"
#include "platform/numeric_locale.h"
#include "platform/trace.h"
#include "ui/shell/brunvel_app.h"
#include "ui/wiring/interface_services.h"
#include "ui/shell/main_menu.h"

int main(int argc, char* argv[]) {
  brunvel::FileSizeSignalIgnore();
  QApplication application(argc, argv);
  QApplication::setApplicationName("Brunvel");
  brunvel::NumericLocaleUseC();
  brunvel::TraceEnableFromEnvironment();
  brunvel::InstallInterfaceServices();

  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  CBrunvelApp app;
  int code = 0;
  if (app.InitInstance(commandLine)) {
    QObject::connect(app.mainWindow(), &CMainMenu::exitRequested, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    code = QApplication::exec();
  }
  app.ExitInstance();
  return code;
}
