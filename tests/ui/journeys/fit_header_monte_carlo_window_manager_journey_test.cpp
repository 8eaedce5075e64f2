// Under a real window manager, a user watches a Monte Carlo fit: each
// replicate's refit posts its status without asking the screen, which hears
// of a post once its 10-second tick has asked for one. The header must then
// say which refit runs ("Levenberg-Marquardt ... Fitting Monte Carlo N"),
// not stay on the line that announced the replicate's data. The job is held
// inside a replicate's refit until the screen's tick has come and gone, so
// the check does not depend on the machine's speed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "core/data/records/fit_status.h"
#include "core/data/services/progress_services.h"
#include "core/data/text/fixed_text.h"
#include "core/fit/fit_driver.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/job_hold.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitHeaderMonteCarloWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {};

TEST_F(FitHeaderMonteCarloWindowManagerJourney, JourneyTheHeaderSaysWhichMonteCarloRefitRunsWhileItRuns) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "montecarlo";
  fs::create_directories(experiment);
  const fs::path stored = EquilibriumRunPreprocessed(experiment, 30000.0, "montecarlo");
  ASSERT_FALSE(stored.empty());
  CMainMenu& menu = *App().mainWindow();
  CFitScreen& screen = CFitScreen::Of(menu);

  // The job waits at a status write of a refit's minimiser (a replicate's
  // status line 2), and again at the first write after it is let go.
  JobHold inRefit, afterIt;
  std::atomic<bool> refitLetGo{false};
  ProgressServices& services = progressServices();
  const ScopedTable<ProgressServices> servicesRestored{services};
  services.fitScreenShown = [&, shown = services.fitScreenShown]() -> int32_t {
    if (QThread::currentThread() != QApplication::instance()->thread()) {
      if (!inRefit.Reached()) {
        FixedText<1000> line;
        FITSTATUS::FITSTATUSLINEGET(line, 2);
        if (FITDRIVER::FITNUMBER >= 2 && line.trimmed().starts_with("Levenberg-Marquardt")) inRefit.Wait();
      } else if (refitLetGo && !afterIt.Reached()) {
        afterIt.Wait();
      }
    }
    return shown ? shown() : 0;
  };
  // The screen's ticks, counted as they show the counters.
  std::atomic<int> ticks{0};
  FitCompanionWindows& companions = TheFitCompanionWindows();
  const ScopedTable<FitCompanionWindows> companionsRestored{companions};
  companions.claverieProgressShow = [&ticks, show = companions.claverieProgressShow](const FitProgressTexts& texts) {
    ++ticks;
    if (show) show(texts);
  };
  // Let go in this order, also on a failure: the later hold first.
  const HeldJobEnd inRefitEnd(inRefit, menu);
  const HeldJobEnd afterItEnd(afterIt, menu);

  FitStart({.model = "Ideal",
            .cellData = stored,
            .controlFile = experiment / "montecarlo",
            .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
            .loadingConcentrations = {"0.2"},
            .yOffset = "0",
            .fitted = {MolecularBox(0)},
            .name = "monte_carlo_header",
            .beforeStart = [](CFitParamsDlg& control) { MonteCarloChoose(control, "3", "0.003"); }});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(SettleUntil([&] { return inRefit.Reached() || menu.mode == 2; }, 120000));
  ASSERT_TRUE(inRefit.Reached()) << "the fit ended before a Monte Carlo refit";

  // The tick comes while the refit waits; whatever it draws is drawn before
  // the refit goes on.
  const int ticksBefore = ticks;
  ASSERT_TRUE(SettleUntil([&] { return ticks > ticksBefore; }, 30000)) << "the screen's tick";
  Settle();
  refitLetGo = true;
  inRefit.Release();
  ASSERT_TRUE(SettleUntil([&] { return afterIt.Reached() || menu.mode == 2; }, 60000));
  ASSERT_TRUE(afterIt.Reached()) << "the fit ended after the refit's status line";
  Settle();  // the screen serves what the job posted before it waits

  ASSERT_EQ(menu.mode, 1) << "the fit runs";
  QString line2;
  for (const QString& text : DrawnTexts(screen))
    if (text.startsWith("Levenberg-Marquardt") || text.startsWith("Reading in data")) line2 = text;
  EXPECT_TRUE(line2.startsWith("Levenberg-Marquardt") && line2.contains("Fitting Monte Carlo"))
      << "the header's second line reads: " << line2.toStdString();
  Screenshot(menu, "journey_monte_carlo_header_" + ScreenName());
}

}  // namespace
}  // namespace brunvel
