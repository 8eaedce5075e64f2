// The windows the fit screen's tool bar opens once a fit has run fit the
// screen they open on: an equilibrium run preprocessed from instrument scans,
// fitted with F-statistics from the main menu, then the input window, the
// Claverie window, the F-statistics list with its plot and its F calculator,
// the residuals and the plot appearance window opened as a user opens them.
// Each frame lies inside the available area, its buttons whole in sight and
// under none of its owner's other windows, its fields' texts whole. CTest runs
// these on a 1920x1080 screen, a 1366x768 laptop screen and at twice the scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/error_est_params.h"
#include "ui/fit/fcalculator_dlg.h"
#include "ui/fit/fit_clavsim_window.h"
#include "ui/fit/fit_fstat_plot_window.h"
#include "ui/fit/fit_fstat_window.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/fit/fit_running_windows.h"
#include "ui/fit/fit_screen.h"
#include "ui/fit/fit_tool_bar.h"
#include "ui/control/limits_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The kit's checks, the buttons clear of the owner's other windows and every
// field's and list's text whole.
void ExpectFitsInSight(QWidget& window, const std::string& name, const std::vector<QAbstractButton*>& buttons) {
  ExpectFits(window, name, buttons);
  for (const std::string& covered : ButtonsUnderOwnersCompanions(window, buttons)) ADD_FAILURE() << name << ": " << covered;
  for (const std::string& cut : FieldsWithTextCut(window)) ADD_FAILURE() << name << ": " << cut;
  for (const std::string& cut : ListTextsCut(window)) ADD_FAILURE() << name << ": " << cut;
}

class WorkflowWindowsFitRunningFitTest : public FitJourneyTest {
 protected:
  // One species at equilibrium fitted for its M with F-statistics; the fit
  // screen left open at its end.
  CFitScreen* FittedWithFStatistics() {
    if (!Start()) return nullptr;
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    const fs::path experiment = DataFolder() / "equilibrium";
    fs::create_directories(experiment);
    const fs::path stored = EquilibriumRunPreprocessed(experiment, 20000.0, "equilibrium");
    if (stored.empty()) return nullptr;
    Fit({.model = "Ideal",
         .cellData = stored,
         .controlFile = experiment / "fit.fit",
         .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
         .loadingConcentrations = {"0.2"},
         .yOffset = "0",
         .fitted = {MolecularBox(0)},
         .name = "running_windows",
         .beforeStart = [](CFitParamsDlg& screen) {
           WhenShown<CAdvancedParameters>([](CAdvancedParameters& sheet) {
             Child<QRadioButton>(*sheet.errorEstimation, CErrorEstParams::kFStatisticsRadio)->click();
             ClickOk(sheet);
           });
           Child<QPushButton>(screen, CFitParamsDlg::kAdvancedButton)->click();
           Settle();
           // M searched by F-statistics: its box's limits, by a shift-click.
           WhenShown<CLimitsDlg>([](CLimitsDlg& limits) {
             Child<QCheckBox>(limits, CLimitsDlg::kFStatisticsCheck)->click();
             ClickOk(limits);
           });
           QTest::mousePress(Child<QLineEdit>(screen, MolecularBox(0)), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
           QTest::mouseRelease(Child<QLineEdit>(screen, MolecularBox(0)), Qt::LeftButton, Qt::ShiftModifier,
                               QPoint(5, 5));
           Settle();
         }});
    if (::testing::Test::HasFailure()) return nullptr;
    return &CFitScreen::Of(*App().mainWindow());
  }

  // A click on the tool bar's button of the command.
  static void ToolClick(CFitScreen& screen, int command) {
    QToolBar* bar = screen.toolbar();
    QWidget* button = bar->widgetForAction(bar->findChild<QAction*>(QString::number(command)));
    ASSERT_NE(button, nullptr) << command;
    MouseClick(button, button->rect().center());
    Settle();
  }
};

struct ToolWindow {
  const char* name;
  int command;
  std::function<QWidget*(CFitScreen&)> window;
};

TEST_F(WorkflowWindowsFitRunningFitTest, EveryWindowOfTheToolBarFitsAfterAFit) {
  CFitScreen* screen = FittedWithFStatistics();
  ASSERT_NE(screen, nullptr);
  const ToolWindow windows[] = {
      {"fit_input", CFitToolBar::kInputData, [](CFitScreen& s) -> QWidget* { return s.inputWindow(); }},
      {"fit_claverie", CFitToolBar::kClaverie, [](CFitScreen&) -> QWidget* { return RunningClaverieWindow(); }},
      {"fit_fstat_list", CFitToolBar::kFStatistics, [](CFitScreen&) -> QWidget* { return RunningFStatWindow(); }},
      {"fit_residuals", CFitToolBar::kResiduals,
       [](CFitScreen&) -> QWidget* {
         for (QWidget* top : QApplication::topLevelWidgets())
           if (auto* residuals = qobject_cast<CFitResidWindow*>(top)) return residuals;
         return nullptr;
       }},
      {"fit_plot_appearance", CFitToolBar::kPlotAppearance, [](CFitScreen&) -> QWidget* { return RunningGridWindow(); }},
  };
  for (const ToolWindow& entry : windows) {
    ToolClick(*screen, entry.command);
    QWidget* window = entry.window(*screen);
    ASSERT_TRUE(window != nullptr && window->isVisible()) << entry.name;
    std::vector<QAbstractButton*> buttons = EndButtons(*window);
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->isVisible() && std::find(buttons.begin(), buttons.end(), button) == buttons.end())
        buttons.push_back(button);
    ExpectFitsInSight(*window, entry.name, buttons);
    ToolClick(*screen, entry.command);  // hidden again by its button
    EXPECT_FALSE(window->isVisible()) << entry.name;
  }
}

TEST_F(WorkflowWindowsFitRunningFitTest, TheFStatisticsPlotAndTheFCalculatorFit) {
  CFitScreen* screen = FittedWithFStatistics();
  ASSERT_NE(screen, nullptr);
  ToolClick(*screen, CFitToolBar::kFStatistics);
  CFitFStatWindow* list = RunningFStatWindow();
  ASSERT_TRUE(list != nullptr && list->isVisible());
  // Shown with the search's rows, as the fit left them.
  EXPECT_GT(Child<QTreeWidget>(*list, CFitFStatWindow::kValueList)->topLevelItemCount(), 0);
  CFitFStatPlotWindow* plot = RunningFStatPlotWindow();
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(plot->isVisible()) << "the fit shows the F-statistics plot";
  ExpectFitsInSight(*plot, "fit_fstat_plot", {});
  auto* calculatorButton = Child<QPushButton>(*list, CFitFStatWindow::kCalculatorButton);
  ExpectFitsInSight(*list, "fit_fstat_list_with_plot", {list->showPlotButton(), calculatorButton});
  bool shown = false;
  WhenShown<FCalculatorDlg>([&](FCalculatorDlg& calculator) {
    shown = true;
    ExpectFitsInSight(calculator, "fit_fcalculator", EndButtons(calculator));
    Child<QPushButton>(calculator, 2)->click();
  });
  calculatorButton->click();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brunvel
