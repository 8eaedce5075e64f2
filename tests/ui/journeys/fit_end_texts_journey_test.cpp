// A new user fits an equilibrium run with the simplex and reads how each run
// ended. Two Monte Carlo runs in one session, each refit held to 30
// iterations: every refit's line in the second report says 30 iterations,
// the refit's own, not a count carried on from the fits before it. A fit
// stopped with the window's Close says on the screen that the user stopped
// it, and its report names the values at the stop as such, in its result
// line and over its parameter table, never as a best fit, and never says the
// fit completed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <sstream>

#include "core/data/records/fit_progress_counters.h"
#include "tests/support/file_text.h"
#include "tests/support/rtf_decode.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/error_est_params.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/preferences/preference_fitting.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kIterationLimit = 30;

// The report file a fit wrote beside its control file, made plain: its
// rich-text tabs and line marks as tabs and lines, other marks left out.
std::vector<std::string> ReportLines(const fs::path& folder, const std::string& stem) {
  std::string text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(stem + "_Report") && entry.path().extension() == ".rtf") text = FileText(entry.path());
  }
  std::vector<std::string> lines;
  std::istringstream in(RtfDecode(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FitEndTextsJourney : public FitJourneyTest {
 protected:
  fs::path experiment_;
  fs::path stored_;

  void SetUp() override {
    FitJourneyTest::SetUp();
    ASSERT_TRUE(Start());
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    experiment_ = DataFolder() / "ends";
    fs::create_directories(experiment_);
    stored_ = EquilibriumRunPreprocessed(experiment_, 30000.0, "ends");
    ASSERT_FALSE(stored_.empty());
  }

  // A simplex fit of M from a guess well off, with the iteration limit
  // typed, and Monte Carlo refits when asked for.
  FitSetUp SimplexFit(const std::string& stem, int limit, int monteCarloFits) {
    FitSetUp setUp{.model = "Ideal",
                   .cellData = stored_,
                   .controlFile = experiment_ / stem,
                   .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
                   .loadingConcentrations = {"0.2"},
                   .yOffset = "0",
                   .fitted = {MolecularBox(0)},
                   .name = "fit_end_" + stem};
    setUp.beforeStart = [limit, monteCarloFits](CFitParamsDlg& screen) {
      WhenShown<CAdvancedParameters>([&](CAdvancedParameters& sheet) {
        if (monteCarloFits > 0) {
          CErrorEstParams& page = *sheet.errorEstimation;
          Child<QRadioButton>(page, CErrorEstParams::kMonteCarloRadio)->click();
          Child<QLineEdit>(page, CErrorEstParams::kAdditionalFitsEdit)->setText(QString::number(monteCarloFits));
          Child<QLineEdit>(page, CErrorEstParams::kNoiseEdit)->setText("0.003");
        }
        sheet.SetActivePage(3);  // Fitting
        Settle();
        CPreferenceFitting& fitting = *sheet.fitting;
        Child<QRadioButton>(fitting, CPreferenceFitting::kSimplexRadio)->click();
        Child<QLineEdit>(fitting, CPreferenceFitting::kMaxIterationsEdit)->setText(QString::number(limit));
        ClickOk(sheet);
      });
      Child<QPushButton>(screen, CFitParamsDlg::kAdvancedButton)->click();
      Settle();
    };
    return setUp;
  }

  void FitScreenClose() {
    CMainMenu& menu = *App().mainWindow();
    MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
    Settle();
  }
};

TEST_F(FitEndTextsJourney, JourneyEachMonteCarloRefitCountsItsOwnIterations) {
  for (const std::string stem : {"first", "second"}) {
    SCOPED_TRACE(stem);
    Fit(SimplexFit(stem, kIterationLimit, 3));
    ASSERT_FALSE(HasFailure());
    CMainMenu& menu = *App().mainWindow();
    EXPECT_TRUE(CFitScreen::Of(menu).headerLines()[0].starts_with("Fit complete   Fitting started "))
        << CFitScreen::Of(menu).headerLines()[0];
    FitScreenClose();
    const std::vector<std::string> report = ReportLines(experiment_, stem);
    ASSERT_FALSE(report.empty());
    // A limit of 30 cannot reach a relative spread of 1e-12: every fit runs
    // exactly the iterations asked for.
    const std::string after = " after " + std::to_string(kIterationLimit) + " iterations";
    int refits = 0;
    for (const std::string& line : report) {
      if (line.find("Best fit chi^2 = ") == std::string::npos) continue;
      EXPECT_TRUE(line.ends_with(after)) << line;
      refits += line.starts_with("Monte Carlo") ? 1 : 0;
    }
    EXPECT_EQ(refits, 3);
  }
}

TEST_F(FitEndTextsJourney, JourneyAFitStoppedWithTheWindowsCloseSaysSoOnScreenAndInItsReport) {
  CMainMenu& menu = *App().mainWindow();
  // While the simplex iterates, the screen says the fit runs; after a few
  // iterations the user closes the window and confirms the stop.
  std::vector<std::string> whileRunning;
  bool closed = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (closed || menu.mode != 1 || FITPROGRESS::FitIterationCounter.load() < 3) return;
    whileRunning.push_back(CFitScreen::Of(menu).headerLines()[0]);
    closed = true;
    answerer_.nextMessageAnswer(PromptAnswer::Ok);
    menu.close();
  });
  user.start(1);
  Fit(SimplexFit("stopped", 100000, 0));
  user.stop();
  ASSERT_TRUE(closed) << "the fit ended before the user could stop it";
  ASSERT_EQ(whileRunning.size(), 1u);
  EXPECT_TRUE(whileRunning[0].starts_with("Fitting started ")) << whileRunning[0];
  EXPECT_EQ(whileRunning[0].find("complete"), std::string::npos) << whileRunning[0];
  EXPECT_TRUE(CFitScreen::Of(menu).headerLines()[0].starts_with("Fit interrupted by user   Fitting started "))
      << CFitScreen::Of(menu).headerLines()[0];
  FitScreenClose();

  const std::vector<std::string> report = ReportLines(experiment_, "stopped");
  ASSERT_FALSE(report.empty());
  const std::string text = [&] {
    std::string all;
    for (const std::string& line : report) all += line + "\n";
    return all;
  }();
  EXPECT_NE(text.find("\tAt the stop by the user: chi^2 = "), std::string::npos) << text;
  EXPECT_EQ(text.find("Best fit chi^2"), std::string::npos) << text;
  // The parameter table's column of fitted values is headed as the values at the stop.
  EXPECT_NE(text.find("\nName\tFixed value\tInitial value\tAt the stop by the user\tLimits (low - high)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Best fit"), std::string::npos) << text;
  EXPECT_EQ(text.find("fit complete"), std::string::npos) << text;
  EXPECT_NE(text.find("\nFit interrupted by user at "), std::string::npos) << text;
}

}  // namespace
}  // namespace brunvel
