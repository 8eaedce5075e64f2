// The equilibrium calculator with the loading concentration left in g/L, as
// a new model gives it. Without a molar mass it cannot be converted, so
// instead of calculating with no concentration at all the store stops and
// says what to change; the user switches the units at the heading, types the
// concentration in mol/L, and the monomer-dimer mixture comes out as the
// mass-action law and the mass balance give it. A model with a molar-mass
// row takes the monomer's molar mass typed on the calculator's own screen,
// started with "New", and the dimer's follows from the reaction.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr double kGramsKeq = 1e5;       // per molar
constexpr double kMolarLoading = 1e-5;  // molar, as monomer

class EquilibriumCalculatorGramsJourney : public JourneyTest {};

TEST_F(EquilibriumCalculatorGramsJourney, JourneyGramsPerLitreWithoutAMolarMassAreRefusedUntilGivenInMolar) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  VelocityRowsSet(model, {{4, "M"}, {30, "s"}});
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Dimer");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    QWidget& rows = *screen.AnalysisPage();
    auto* heading = Child<QPushButton>(rows, kLoadConcHeadingId);
    EXPECT_EQ(heading->text(), "Loading conc of A,\ng/L");
    Type(rows, kRowLoadConcEdit, "0.25");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/dimer_grams");
    Settle();
    auto* start = Child<QPushButton>(screen, 1);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !MessagesSinceStart().empty() || !screen.isVisible(); });
    ASSERT_TRUE(screen.isVisible()) << "the user stays on the screen to change the units";
    ASSERT_FALSE(MessagesSinceStart().empty());
    EXPECT_EQ(MessagesSinceStart().back(),
              "The loading concentration of component 1 (A) is in g/L, but the molar mass of A is not known, so it "
              "cannot be converted to mol/L.\n\nType the molar mass of A in the M row, or enter the loading "
              "concentration in mol/L: the square at the lower right of its heading switches the units.");
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "dimer" / "dimer_grams.abc"));

    // The remedy the message names.
    MouseClick(heading, QPoint(heading->width() - 3, heading->height() - 3));
    Settle();
    EXPECT_EQ(heading->text(), "Loading conc of A,\nmol/L");
    Type(rows, kRowLoadConcEdit, "1e-5");
    ControlScreenStart(screen);
  });
  Press('E');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  CMainMenu& main = *App().mainWindow();
  EXPECT_EQ(MessagesSinceStart().size(), 1u) << MessagesSinceStart().back();

  // c = a + 2 K a^2 for the free monomer a: the root of the quadratic.
  const double monomer = (std::sqrt(1.0 + 8.0 * kGramsKeq * kMolarLoading) - 1.0) / (4.0 * kGramsKeq);
  const QTreeWidget& list = *CFitScreen::Of(main).parameterList();
  const double a = FitListLastValue(list, "(A), mol/L"), a2 = FitListLastValue(list, "(A2), mol/L");
  EXPECT_NEAR(a, monomer, 1e-4 * monomer);
  EXPECT_NEAR(a2, kGramsKeq * monomer * monomer, 1e-4 * monomer);
  EXPECT_NEAR(a + 2.0 * a2, kMolarLoading, 1e-4 * kMolarLoading);
}

TEST_F(EquilibriumCalculatorGramsJourney, JourneyAMolarMassTypedOnTheNewFileConvertsGramsPerLitre) {
  constexpr double kMonomerMass = 14300.0;  // g/mol
  constexpr double kGrams = 0.143;          // g/L of A, as monomer: 1e-5 mol/L
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  VelocityRowsSet(model, {{4, "M"}, {30, "s"}});
  model.velocityParams.calcType[0][1] = 1;  // A2's molar mass is the sum over its reaction
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");

  std::string dimerMassShown;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    // The calculator's first step: a new control file in the experiment's folder.
    auto* newFile = Child<QPushButton>(screen, CFitParamsDlg::kNewButton);
    EXPECT_TRUE(newFile->isEnabled());
    WhenShown<CNewControlFileDlg>([](CNewControlFileDlg& dialog) {
      const QList<QTreeWidgetItem*> found = dialog.Tree()->findItems("dimer", Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty());
      dialog.Tree()->setCurrentItem(found.front());
      ClickOk(dialog);
    });
    MouseClick(newFile, newFile->rect().center());
    // Back on the screen once the folder is chosen, as a user is.
    screen.activateWindow();
    SettleUntil([&] { return screen.isActiveWindow(); });
    ModelChoose(screen, "Dimer");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    // The molar-mass row takes typing; the other boxes of the fit stay disabled.
    auto* monomerMass = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);
    ASSERT_TRUE(monomerMass->isVisible() && monomerMass->isEnabled());
    EXPECT_FALSE(Child<QWidget>(screen, CFitParamsDlg::kKfEditFirst)->isEnabled());
    EXPECT_FALSE(screen.KinConstGrid()->CellReadOnly(1, 2)) << "Keq is typed in the grid too";
    for (int rate : {3, 4}) EXPECT_TRUE(screen.KinConstGrid()->CellReadOnly(1, rate)) << "no rate constants here";
    Type(screen, CFitParamsDlg::kMolParEditFirst, "14300");
    QWidget& rows = *screen.AnalysisPage();
    EXPECT_EQ(Child<QPushButton>(rows, kLoadConcHeadingId)->text(), "Loading conc of A,\ng/L");
    Type(rows, kRowLoadConcEdit, "0.143");
    Settle();
    dimerMassShown = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 1)->text().toStdString();
    Type(screen, CFitParamsDlg::kControlFileNameEdit, "dimer/dimer_grams");
    Settle();
    ControlScreenStart(screen);
  });
  Press('E');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  EXPECT_EQ(MessagesSinceStart().size(), 0u) << MessagesSinceStart().back();
  EXPECT_DOUBLE_EQ(QString::fromStdString(dimerMassShown).toDouble(), 2 * kMonomerMass) << dimerMassShown;
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder() / "dimer" / "dimer_grams.abc"));

  // c = a + 2 K a^2 for the free monomer a, c the loading in mol/L.
  const double loading = kGrams / kMonomerMass;
  const double monomer = (std::sqrt(1.0 + 8.0 * kGramsKeq * loading) - 1.0) / (4.0 * kGramsKeq);
  const QTreeWidget& list = *CFitScreen::Of(*App().mainWindow()).parameterList();
  const double a = FitListLastValue(list, "(A), mol/L"), a2 = FitListLastValue(list, "(A2), mol/L");
  EXPECT_NEAR(a, monomer, 1e-4 * monomer);
  EXPECT_NEAR(a2, kGramsKeq * monomer * monomer, 1e-4 * monomer);
  EXPECT_NEAR(a + 2.0 * a2, loading, 1e-4 * loading);
}

}  // namespace
}  // namespace brunvel
