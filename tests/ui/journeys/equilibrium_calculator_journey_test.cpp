// A new user works out a monomer-dimer equilibrium: a model 2A = A2 made
// once, the equilibrium calculator opened from the main menu, the constant
// typed, the loading concentration switched to mol/L and typed, stored and
// started; the fit screen shows the monomer and dimer concentrations that
// the mass-action law and the mass balance give.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fitting/fit_analyze_page.h"
#include "ui/fitting/fit_params_dlg.h"
#include "ui/fitting/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr double kKeq = 1e5;      // per molar
constexpr double kLoading = 1e-5;  // molar, as monomer

class EquilibriumCalculatorJourney : public JourneyTest {};

TEST_F(EquilibriumCalculatorJourney, JourneyAMonomerDimerMixtureGivesTheMassBalanceConcentrations) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");  // the experiment's folder

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("Dimer"));
    Settle();
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");  // K of the one reaction
    QWidget& rows = *screen.AnalysisPage();
    // The units square at the heading's lower right switches A from g/L to mol/L.
    auto* heading = Child<QPushButton>(rows, kLoadConcHeadingId);
    MouseClick(heading, QPoint(heading->width() - 3, heading->height() - 3));
    Settle();
    EXPECT_EQ(heading->text(), "Loading conc of A,\nmol/L");
    Type(rows, kRowLoadConcEdit, "1e-5");  // loading concentration of A, in row 1
    Type(screen, CFitParamsDlg::kControlFileNameEdit,
         "dimer/dimer_equilibrium");  // an experiment folder of the data folder and a name
    Settle(20);
    Screenshot(screen, "journey_equilibrium_calculator_setup");
    ControlScreenStart(screen);  // store the control file and calculate
  });
  Press('E');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().front());
  Settle(50);
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder() / "dimer" / "dimer_equilibrium.abc"));
  CMainMenu& main = *App().mainWindow();
  Screenshot(main, "journey_equilibrium_calculator_result");
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // c = a + 2 K a^2 for the free monomer a: the root of the quadratic.
  const double monomer = (std::sqrt(1.0 + 8.0 * kKeq * kLoading) - 1.0) / (4.0 * kKeq);
  const QTreeWidget& list = *CFitScreen::Of(main).parameterList();
  const double a = FitListLastValue(list, "(A), mol/L"), a2 = FitListLastValue(list, "(A2), mol/L");
  EXPECT_NEAR(a, monomer, 1e-4 * monomer);
  EXPECT_NEAR(a2, kKeq * monomer * monomer, 1e-4 * monomer);  // mass action
  EXPECT_NEAR(a + 2.0 * a2, kLoading, 1e-4 * kLoading);        // nothing lost
}

}  // namespace
}  // namespace brunvel
