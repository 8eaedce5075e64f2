// Test main of the interface tests: one application object for the whole run,
// per-user folders inside the build tree, numbers in the C locale, the core's
// services routed to the interface, the dc/dt workers at the tests' own
// priority, and the preferences as they were before each test, with no window
// action of an earlier test left waiting.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "config/preference_set.h"
#include "platform/numeric_locale.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/test_home.h"
#include "ui/framework/worker_thread.h"
#include "ui/wiring/interface_services.h"

namespace {

// Windows read and write the process-wide preferences; whatever a test
// changes there is undone when it ends, so that the next test in the same
// process starts from the preferences the process started with.
class PreferencesRestore : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    kept_ = std::make_unique<brunvel::PreferenceSet>(brunvel::thePreferences);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (kept_ != nullptr) brunvel::thePreferences = *kept_;
    kept_.reset();
  }
  std::unique_ptr<brunvel::PreferenceSet> kept_;
};

// An action a test arranged for a window that never showed would otherwise
// act on the next test's window of that type, with the ended test's locals.
class PendingWindowActionsDrop : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { brunvel::testing::WhenShownDropPending(); }
};

}  // namespace

int main(int argc, char** argv) {
  // Headless always, on the tests' desktop screen, also when CTest lists the
  // tests outside its environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", BRUNVEL_TEST_PLATFORM);
  brunvel::testing::TestHomeUse();
  QApplication application(argc, argv);
  brunvel::NumericLocaleUseC();
  brunvel::InstallInterfaceServices();
  // The workers give way to everything else on the machine; beside the other
  // tests of a parallel run that would starve a window test's worker.
  brunvel::workerLowestNiceness = 0;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PreferencesRestore);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PendingWindowActionsDrop);
  return RUN_ALL_TESTS();
}
