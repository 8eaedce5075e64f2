// The windows the equilibrium and kinetic calculators show once they have
// calculated fit the screen: the fit screen with their results and every
// window beside it (the kinetic course's plot appearance window among them),
// each on the free area, its buttons in sight, nothing to scroll sideways to.
// CTest runs these on a 1920x1080 screen, a 1366x768 laptop screen and at
// twice the scale; the screenshots carry the screen's name.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/fit/fit_running_windows.h"

namespace brunvel {
namespace {

using namespace testing;

class WorkflowWindowsFitCalculatorsTest : public JourneyTest {
 protected:
  // A model 2A = A2 with a molar mass, which both calculators ask of a model.
  void DimerModelAdd() {
    ModelAdd(DimerWithMolarMassModelRecord());
    std::filesystem::create_directories(DataFolder() / "dimer");
  }

  // Every window on the screen once the calculation has ended.
  void ShownWindowsFit(const std::string& name) {
    Settle();
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      ++shown;
      const std::string type = window->metaObject()->className();
      ExpectFits(*window, name + "_" + type.substr(type.rfind(':') + 1), EndButtons(*window));
    }
    EXPECT_GT(shown, 0) << name;
  }
};

TEST_F(WorkflowWindowsFitCalculatorsTest, TheEquilibriumCalculatorsResultFits) {
  ASSERT_TRUE(Start());
  DimerModelAdd();
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    DimerEquilibriumCalculationType(screen);
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/dimer_equilibrium");
    ControlScreenStart(screen);
  });
  Press('E');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().front());
  ShownWindowsFit("equilibrium_calculator_result");
}

TEST_F(WorkflowWindowsFitCalculatorsTest, TheKineticCalculatorsCourseAndItsPlotAppearanceFit) {
  ASSERT_TRUE(Start());
  DimerModelAdd();
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    DimerKineticCalculationType(screen);
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (DataFolder() / "dimer" / "dimer_kinetics").c_str());
    ControlScreenStart(screen);
  });
  Press('K');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  CFitGridWindow* appearance = RunningGridWindow();
  ASSERT_TRUE(appearance != nullptr && appearance->isVisible());
  ShownWindowsFit("kinetic_calculator_course");
}

}  // namespace
}  // namespace brunvel
