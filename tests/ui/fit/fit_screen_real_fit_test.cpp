// Whole fits of stored runs by the core's fit driver, started from the menu
// on a real fit screen with the screen's entries and the driver installed as
// the program installs them: the fit thread posts while the screen takes its
// frames at every post, at the user's drag refresh and at its paints. Run
// under ThreadSanitizer by scripts/sanitize: an equilibrium fit whose
// solver fails at every evaluation on several threads at once, and a global
// velocity fit of 32 runs to convergence.
#include <gtest/gtest.h>
#include <omp.h>

#include <QCoreApplication>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/run_data_job.h"
#include "core/data/services/run_data_services.h"
#include "core/fit/fit_driver.h"
#include "files/cell_data_core_services.h"
#include "screens/fit/fit_job_values.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_driver_install.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/fit/fit_screen.h"
#include "ui/fit/fit_screen_shared.h"
#include "ui/fit/fit_tool_bar.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

constexpr double kNoise = 0.004;

class FitScreenRealFit : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    thePreferences.configurationIncomplete = false;
    threads_ = omp_get_max_threads();
    testruns::FitReadersInstall();
    TheMainWorkflows() = MainWorkflows{};
    InstallFitScreen();
    InstallFitDriver();
    control_ = (config_ / "stored fit.abc").string();
    std::ofstream(control_) << "stands for the stored control file";
    TheMainWorkflows().controlScreen = [this](const WorkflowContext&, const ControlScreenRequest&) {
      ControlScreenOutcome outcome;
      outcome.accepted = true;
      outcome.exitAction = 1;
      outcome.controlFilePath = control_;
      return outcome;
    };
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    TheFitDriver() = driver_;
    TheMainWorkflows() = workflows_;
    InstallFitScreen();
    thePreferences = *saved_;
    ShellTest::TearDown();
  }

  // The run stored at config/name.abr with seeded noise on its values.
  std::string RunStore(const std::string& name, testruns::StoredRun run, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, kNoise);
    for (testruns::StoredScan& scan : run.scans)
      for (float& v : scan.values) v += static_cast<float>(noise(random));
    const std::string path = (config_ / (name + ".abr")).string();
    EXPECT_TRUE(testruns::StoredRunWrite(run, path));
    return path;
  }

  // One equilibrium run of the ideal species at 0.5 g/L (one scan on 50
  // points), stored as name with the noise of seed; its loading fitted from loadStart.
  testruns::IdealFitSetUp OneEquilibriumRun(const std::string& name, uint32_t seed, double loadStart) {
    testruns::IdealFitSetUp setUp;
    testruns::StoredRun run;
    for (int i = 0; i < 50; ++i) run.radii.push_back(static_cast<float>(6.9 + 0.3 * i / 49));
    run.scans.push_back({90000, testruns::IdealEquilibriumSignal(testruns::IdealSpecies{}, 0.5, run), {}});
    setUp.cellPaths.push_back(RunStore(name, run, seed));
    setUp.loadStarts.push_back(loadStart);
    return setUp;
  }

  // The fit of setUp from the menu, through the fit screen and its thread,
  // to its end; meanwhile the screen takes frames as the program's timer,
  // the user's drag refresh and the paints make it take them. The status the
  // fit ended with, and its last alert.
  std::pair<int32_t, std::string> FitFromTheMenu(const testruns::IdealFitSetUp& setUp, const std::function<void(CFitScreen&)>& whileRunning) {
    runDataServices().controlFileReadCore = [setUp](const std::string&, bool, std::string&) {
      testruns::IdealFitHandOver(setUp);
      return 0;
    };
    CMainMenu menu(*profile_);
    menu.resize(1000, 700);
    menu.show();
    menu.repeatChoice = false;
    QTest::keyClick(&menu, 'f');
    CFitScreen& screen = CFitScreen::Of(menu);
    const int line = QFontMetrics(screen.font()).height();
    while (menu.mode == 1) {
      testing::MouseDrag(&screen, QPoint(40, line / 2), QPoint(40, 5 * line));
      testing::MouseClick(&screen, QPoint(300, 300));
      screen.repaint();
      whileRunning(screen);
      fit_screen::RefreshWantedSet(-1);  // as the 10-second tick does: the next write posts
      // Woken by that post or by the fit's end.
      if (menu.mode == 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(menu.mode, 2);
    std::pair<int32_t, std::string> end{screen.record().result.status, screen.statusText()};
    screen.StopOrClose();
    return end;
  }

  std::unique_ptr<PreferenceSet> saved_;
  const MainWorkflows workflows_ = TheMainWorkflows();  // the process's, put back after the test
  const FitDriver driver_ = TheFitDriver();             // likewise
  testing::ScopedTable<RunDataServices> services_{runDataServices()};
  std::string control_;
  int threads_ = 1;
};

// Four equilibrium runs of a slightly non-ideal species fitted with a second
// virial coefficient held 300 times too large: the non-ideal solve fails at
// a point of every run at every evaluation, on the objective's four threads
// at once, and each failure posts the alert with its details. The
// fit goes on to its limit of evaluations; the screen shows the failures.
TEST_F(FitScreenRealFit, AnEquilibriumFitWhoseSolveFailsAtEveryEvaluationWhileTheScreenTakesFrames) {
  omp_set_num_threads(4);
  testruns::IdealFitSetUp setUp;
  const testruns::IdealSpecies species;
  for (int k = 0; k < 4; ++k) {
    testruns::StoredRun run;
    run.speedRpm = 20000;
    for (int i = 0; i < 50; ++i) run.radii.push_back(static_cast<float>(6.9 + 0.3 * i / 49));
    testruns::StoredScan scan;
    scan.elapsedSeconds = 90000;
    scan.values = testruns::VirialEquilibriumSignal(species, 0.01, 1.0 + k, run);
    run.scans.push_back(scan);
    setUp.cellPaths.push_back(RunStore("equilibrium" + std::to_string(k + 1), run, static_cast<uint32_t>(11 + k)));
    setUp.loadStarts.push_back(1.0 + k);
  }
  setUp.molarMassStart = 28000.0;
  setUp.virialStart = 3.0;  // held (not fitted)
  setUp.iterations = 30;
  int failuresShown = 0;
  FitFromTheMenu(setUp, [&](CFitScreen& screen) {
    if (screen.statusText().find("Equilibrium simulator didn't converge") != std::string::npos)
      ++failuresShown;
  });
  EXPECT_GT(failuresShown, 1);
}

// The residuals window opened from the toolbar while a fit runs, the fit
// held just after it posted its first minimum (an ideal species fitted from
// a molar mass 40 % too small): the window's grey row is the map of that
// minimum, each pixel the residual at its radius (straight lines between the
// fitted points) from black at the row's least to white at its largest.
TEST_F(FitScreenRealFit, TheResidualsWindowOpenedWhileAFitRunsDrawsTheMapOfTheMinimumItPosted) {
  InstallResidualsWindow();
  testruns::IdealFitSetUp setUp = OneEquilibriumRun("equilibrium", 5, 0.5);
  setUp.molarMassStart = 18000.0;
  // The fit's thread waits at the post that copied its first residual map.
  std::mutex lock;
  std::condition_variable changed;
  bool held = false, released = false;
  const testing::ScopedTable<std::function<void(const JobStatusPost&)>> restored{FitScreenPostHeard()};
  FitScreenPostHeard() = [&, heard = FitScreenPostHeard()](const JobStatusPost& post) {
    heard(post);
    const std::shared_ptr<const FitScreenFrame> latest = FitScreenFrameTake();
    if (!post.plots || latest == nullptr || latest->residuals == nullptr) return;
    std::unique_lock wait(lock);
    if (held) return;
    held = true;
    // No post follows until the release: the interface is woken to look.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    changed.wait(wait, [&] { return released; });
  };
  const auto release = [&] {
    const std::lock_guard guard(lock);
    released = true;
    changed.notify_all();
  };
  std::vector<int> drawn, expected;
  FitFromTheMenu(setUp, [&](CFitScreen& screen) {
    {
      std::unique_lock wait(lock);
      if (!held || released) return;
    }
    // The map as the held fit left it, read while its thread waits.
    const int32_t first = RUNINFO::NSTART(1, 1), last = RUNINFO::NCUTOFF(1, 1);
    std::vector<double> radii, residuals;
    for (int32_t i = first; i <= last; ++i) {
      radii.push_back(SCANDATA::RADII(i, 1, 1));
      residuals.push_back(SCANDATA::RESIDPLOT(i, 1, 1, 1));
    }
    screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kResiduals))->trigger();
    CFitResidWindow* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<CFitResidWindow*>(top); found != nullptr && found->isVisible()) window = found;
    release();
    ASSERT_NE(window, nullptr);
    const int width = window->plot()->width;
    std::vector<double> onPixels;
    for (int k = 0; k < width; ++k) {
      const double r = radii.front() + (radii.back() - radii.front()) * k / (width - 1);
      size_t i = 1;
      while (i + 1 < radii.size() && radii[i] < r) ++i;
      const double t = (r - radii[i - 1]) / (radii[i] - radii[i - 1]);
      onPixels.push_back(residuals[i - 1] + t * (residuals[i] - residuals[i - 1]));
    }
    const auto [least, largest] = std::minmax_element(onPixels.begin(), onPixels.end());
    const QImage image = window->plot()->DataLayer();
    for (int k = width / 20; k < width; k += width / 10) {
      drawn.push_back(image.pixelColor(k, 0).red());
      expected.push_back(static_cast<int>(std::lround((onPixels[static_cast<size_t>(k)] - *least) / (*largest - *least) * 255)));
    }
    window->hide();
  });
  ASSERT_EQ(drawn.size(), expected.size());
  ASSERT_FALSE(drawn.empty()) << "the fit posted a minimum with its map";
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k], expected[k], 3) << k;
  TheFitCompanionWindows() = FitCompanionWindows{};
}

// Thirty-two velocity runs of one species at different loadings, made by the
// program's simulator (one evaluation at the true s and D), stored with noise
// and fitted globally by Levenberg-Marquardt from s and D away from the
// truth: the fit ends complete and the screen ends on all 32 runs.
TEST_F(FitScreenRealFit, AGlobalVelocityFitOfThirtyTwoRunsConvergesWhileTheScreenTakesFrames) {
  omp_set_num_threads(2);
  constexpr int32_t kGrid = 100, kScans = 4, kRuns = 32;
  testruns::StoredRun blank;
  blank.equilibrium = false;
  blank.speedRpm = 50000;
  blank.meniscus = 6.0f;
  blank.base = 7.2f;
  for (int32_t j = 3; j <= kGrid - 6; ++j) blank.radii.push_back(static_cast<float>(6.0 + 1.2 * (j - 1) / (kGrid - 1)));
  for (int32_t k = 1; k <= kScans; ++k)
    blank.scans.push_back({2400 * k, std::vector<float>(blank.radii.size(), 0.0f), {}});
  testruns::IdealFitSetUp setUp;
  setUp.velocity = true;
  setUp.meniscus = 6.0;
  setUp.base = 7.2;
  setUp.gridPoints = kGrid;
  setUp.sStart = 4.0;
  setUp.dStart = 6.0;
  for (int32_t r = 0; r < kRuns; ++r) {
    setUp.cellPaths.push_back((config_ / ("blank" + std::to_string(r + 1) + ".abr")).string());
    ASSERT_TRUE(testruns::StoredRunWrite(blank, setUp.cellPaths.back()));
    setUp.loadStarts.push_back(0.3 + 0.02 * r);
  }
  // The simulator's scans at the truth, on this thread before any job.
  setUp.fitted = false;
  setUp.method = 1;
  runDataServices().controlFileReadCore = [setUp](const std::string&, bool, std::string&) {
    testruns::IdealFitHandOver(setUp);
    return 0;
  };
  {
    const testing::ScopedTable<ProgressServices> quiet(progressServices());
    progressServices() = ProgressServices{};  // no screen shows this evaluation
    int32_t equilibrium = 0, kinetic = 0, status = 99;
    std::string path = control_;
    FITTER_MAIN(path, equilibrium, kinetic, status, RunDataJob(testruns::DefaultFitReadSettings()));
    ASSERT_EQ(status, 0);
  }
  std::vector<std::string> stored;
  for (int32_t r = 1; r <= kRuns; ++r) {
    testruns::StoredRun run = blank;
    for (int32_t k = 1; k <= kScans; ++k)
      for (size_t i = 0; i < run.radii.size(); ++i)
        run.scans[static_cast<size_t>(k - 1)].values[i] = static_cast<float>(SCANDATA::SIM(static_cast<int32_t>(i) + 3, 1, k, r));
    stored.push_back(RunStore("velocity" + std::to_string(r), run, static_cast<uint32_t>(100 + r)));
  }
  setUp.cellPaths = stored;
  setUp.fitted = true;
  setUp.method = 2;
  setUp.sStart = 3.6;
  setUp.dStart = 6.6;
  int runsShown = 0;
  const auto [status, alert] =
      FitFromTheMenu(setUp, [&](CFitScreen& screen) { runsShown = screen.engine().plots()->runCount; });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(alert.find("limit"), std::string::npos) << alert;  // converged, not stopped at its limit
  EXPECT_EQ(runsShown, kRuns);
}

}  // namespace
}  // namespace brunvel
