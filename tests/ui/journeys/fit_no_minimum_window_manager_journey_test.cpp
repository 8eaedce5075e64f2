// A new user fits an equilibrium run with M started far off (6e7 g/mol for a
// 30 kDa species): the simulated gradient overflows at every evaluation and
// the fit finds no minimum. The fit screen's header says the fit failed and
// why, and the report names the values as those at the failure, never as a
// best fit, and never says the fit completed.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/rtf_decode.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitNoMinimumJourney : public FitJourneyTest {};

TEST_F(FitNoMinimumJourney, JourneyAFitWhoseSimulationDivergesSaysItFailedOnScreenAndInItsReport) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "diverges";
  fs::create_directories(experiment);
  const fs::path stored = EquilibriumRunPreprocessed(experiment, 30000.0, "diverges");
  ASSERT_FALSE(stored.empty());

  Fit({.model = "Ideal",
       .cellData = stored,
       .controlFile = experiment / "far.abc",
       .values = {{MolecularBox(0), "6e7"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
       .loadingConcentrations = {"0.2"},
       .yOffset = "0",
       .fitted = {MolecularBox(0)},
       .name = "fit_no_minimum"});
  ASSERT_FALSE(HasFatalFailure());
  CMainMenu& menu = *App().mainWindow();
  const std::string header = CFitScreen::Of(menu).headerLines()[0];
  EXPECT_TRUE(header.starts_with("Fit failed: chi^2 is not a number (Equilibrium simulator main iteration diverged)"))
      << header;
  EXPECT_EQ(header.find("complete"), std::string::npos) << header;

  fs::path report;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".rtf") report = entry.path();
  ASSERT_FALSE(report.empty()) << "no report";
  const std::string text = RtfDecode(FileText(report));
  EXPECT_EQ(text.find("Best fit"), std::string::npos) << text;
  EXPECT_EQ(text.find("complete"), std::string::npos) << text;
  EXPECT_NE(text.find("\tFit failed: chi^2 = "), std::string::npos) << text;
  EXPECT_NE(text.find("\nName\tFixed value\tInitial value\tAt the failure\tLimits (low - high)\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nAbove fit failed: chi^2 is not a number (Equilibrium simulator main iteration diverged) at "),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace brunvel
