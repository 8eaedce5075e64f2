// The equilibrium calculator with the loading concentration left in g/L, as
// a new model gives it: the calculator's screen cannot set a molar mass, so
// instead of calculating with no concentration at all the store stops and
// says what to change. The user switches the units at the heading, types the
// concentration in mol/L, and the monomer-dimer mixture comes out as the
// mass-action law and the mass balance give it.
#include <gtest/gtest.h>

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
              "cannot be converted to mol/L.\n\nEnter the loading concentration in mol/L: the square at the lower "
              "right of its heading switches the units.");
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

}  // namespace
}  // namespace brunvel
