// Test main of the interface tests: one application object for the whole run,
// per-user folders inside the build tree, numbers in the C locale, the core's
// services routed to the interface.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/numeric_locale.h"
#include "tests/support/test_home.h"
#include "ui/shell/interface_services.h"

int main(int argc, char** argv) {
  // Headless always, on the tests' desktop screen, also when CTest lists the
  // tests outside its environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", BRUNVEL_TEST_PLATFORM);
  brunvel::testing::TestHomeUse();
  QApplication application(argc, argv);
  brunvel::NumericLocaleUseC();
  brunvel::InstallInterfaceServices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
