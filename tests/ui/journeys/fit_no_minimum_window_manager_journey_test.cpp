// Under a real window manager a new user fits an equilibrium run with M
// started far off (6e7 g/mol for a 30 kDa species), once as one run and once
// as 32 runs at once (M started at 1e8): the simulated gradient overflows at
// every evaluation of every run and the fit finds no minimum. The fit
// screen's header says the fit failed and why, and the report names the
// values as those at the failure, never as a best fit, and never says the
// fit completed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/rtf_decode.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitNoMinimumWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {
 protected:
  // The run preprocessed into a folder of its own, then fitted from the
  // control screen with M fitted from `mass` over `runs` copies of it.
  // The folder, which holds the fit's report.
  fs::path Diverged(const char* mass, int runs) {
    const fs::path experiment = DataFolder() / "diverges";
    fs::create_directories(experiment);
    const fs::path stored = EquilibriumRunPreprocessed(experiment, 30000.0, "diverges");
    EXPECT_FALSE(stored.empty());
    if (stored.empty()) return {};
    Fit({.model = "Ideal",
         .cellData = stored,
         .controlFile = experiment / "far.abc",
         .values = {{MolecularBox(0), mass}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
         .loadingConcentrations = {"0.2"},
         .yOffset = "0",
         .fitted = {MolecularBox(0)},
         .name = "fit_no_minimum_" + std::to_string(runs),
         .beforeStart = [&](CFitParamsDlg& screen) { DataSetsAdd(screen, stored, runs, "0.2", "0"); }});
    return experiment;
  }

  // What the fit screen shows as the user reads it, and the report read back.
  void FailureSaid(const fs::path& experiment) {
    CMainMenu& menu = *App().mainWindow();
    ShownByWindowManagerWait(menu);
    const std::string header = CFitScreen::Of(menu).headerLines()[0];
    EXPECT_TRUE(
        header.starts_with("Fit failed: chi^2 is not a number (Equilibrium simulator main iteration diverged)"))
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
    EXPECT_NE(text.find("\nName\tFixed value\tInitial value\tAt the failure\tLimits (low - high)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("\nAbove fit failed: chi^2 is not a number (Equilibrium simulator main iteration diverged) at "),
        std::string::npos)
        << text;
  }
};

TEST_F(FitNoMinimumWindowManagerJourney, JourneyAFitWhoseSimulationDivergesSaysItFailedOnScreenAndInItsReport) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = Diverged("6e7", 1);
  ASSERT_FALSE(HasFatalFailure());
  FailureSaid(experiment);
}

TEST_F(FitNoMinimumWindowManagerJourney, JourneyAThirtyTwoRunFitDivergingAtEveryRunSaysItFailed) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = Diverged("1e8", 32);
  ASSERT_FALSE(HasFatalFailure());
  FailureSaid(experiment);
}

}  // namespace
}  // namespace brunvel
