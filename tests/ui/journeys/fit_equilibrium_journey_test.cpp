// A new user fits an equilibrium run: instrument scan files of one ideal
// species at sedimentation equilibrium at one speed, its exponential gradient
// made from a known M, preprocessed from the main menu into a cell data file,
// then fitted from the fitting control screen with the one-species model: the
// fitted M is the one the scans were made with. The scans' radii step
// irregularly, so a fit that matched model and data by point index in place
// of radius would miss it.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitEquilibriumJourney : public FitJourneyTest {};

TEST_F(FitEquilibriumJourney, JourneyAFittedEquilibriumRunGivesTheMOfItsSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "equilibrium";
  fs::create_directories(experiment);
  const double madeWithM = 20000.0;  // the molar mass the scans are made with
  const fs::path stored = EquilibriumRunPreprocessed(experiment, madeWithM, "equilibrium");
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const std::map<std::string, double> fitted = Fit({.model = "Ideal",
                                                    .cellData = stored,
                                                    .controlFile = experiment / "fit.fit",
                                                    .values = {{MolecularBox(0), "12000"},
                                                               {MolecularBox(1), "0.27"},  // density increment
                                                               {MolecularBox(2), "1"}},    // extinction coefficient
                                                    .loadingConcentrations = {"0.2"},
                                                    .yOffset = "0",
                                                    .fitted = {MolecularBox(0)},
                                                    .name = "fit_equilibrium"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_TRUE(fitted.contains("MW(A)")) << "the fit screen lists M";
  EXPECT_NEAR(fitted.at("MW(A)"), madeWithM, 0.02 * madeWithM);
  CMainMenu& menu = *App().mainWindow();
  // The list's columns in the order the report gives the fit: the iteration,
  // the criterion, then the parameters by kind (molar masses first, loading
  // concentrations after them, y offsets last), whatever order the fit holds
  // them in.
  const QTreeWidget& list = *CFitScreen::Of(menu).parameterList();
  QStringList headings;
  for (int column = 1; column < list.columnCount(); ++column) headings << list.headerItem()->text(column).trimmed();
  EXPECT_EQ(headings, (QStringList{"Iter", "Chi2", "MW(A)", "Ld01(A)", "YO01"}));
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
