#include "ui/fit/fit_screen.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utime.h>

#include <QHeaderView>
#include <QProgressBar>
#include <QTest>
#include <QElapsedTimer>
#include <QToolBar>
#include <QClipboard>
#include <QToolTip>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/unit_table.h"
#include "core/fit/report/fit_plot_data.h"
#include "files/cell_scan_data.h"
#include "screens/fit/fit_screen_layout.h"
#include "screens/fit/fit_status_rows.h"
#include "screens/shell/wavelength_grid_model.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "tests/support/session_log_capture.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/fit/fit_clavsim_window.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/fit/fit_input_window.h"
#include "ui/fit/fit_messages.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/fit/fit_running_windows.h"
#include "ui/fit/fit_tool_bar.h"
#include "ui/fit/output_files_list.h"
#include "ui/framework/private_message.h"
#include "ui/framework/worker_thread.h"
#include "ui/shell/main_menu.h"
#include "util/tracked_files.h"

namespace {

using namespace brunvel;
using COMMON_UNCLASSIFIED::STOPWANTED;

// A main window whose control screen is a fake that orders a fit at once, a
// fake fit driver that posts its status through the core's status routines
// and runs until released or stopped, and a session log to read back.
class FitScreenTest : public brunvel::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    thePreferences.configurationIncomplete = false;
    TheMainWorkflows() = MainWorkflows{};
    InstallFitScreen();
    TheMainWorkflows().controlScreen = [this](const WorkflowContext&, const ControlScreenRequest& request) {
      requests_.push_back(request);
      ControlScreenOutcome outcome;
      outcome.accepted = requests_.size() == 1;  // the control screen opened again is left with Cancel
      outcome.exitAction = 1;
      outcome.controlFilePath = "/data/fits/run.fit";
      outcome.fitScreenStyle = style_;
      outcome.noCursorChanges = noCursorChanges_;
      return outcome;
    };
    TheFitDriver() = [this](std::string& path, int32_t& equilibrium, int32_t& kinetic,
                            int32_t& status, const RunDataJob&) {
      if (fitReads_) fitReads_();
      driverPath_ = path;
      driverFlags_ = {equilibrium, kinetic};
      FITSTATUS::FITSTATUSLINE(0, "Starting", true);
      FITSTATUS::FITSTATUSRUNLINE(1, "Name\tValue\tError", true);
      FITSTATUS::FITSTATUSRUNLINE(2, "s\t4.5\t0.1", true);
      WaitReleasedOrStopped();
      status = STOPWANTED != 0 ? -1 : driverStatus_;
    };
  }
  void TearDown() override {
    Flip(release_, true);
    TheFitDriver() = driver_;
    TheFitThreadStarter() = FitThreadStartDefault;
    FitScreenScriptRunning() = {};
    CFitScreen::scriptCloseDelayMs = pauses_.first;
    CFitScreen::threadRetryMs = pauses_.second;
    STOPWANTED = 0;
    RUNINFO::NRUNS = 0;
    FitThreadInputs::plotsAvailable = 0;
    TheMainWorkflows() = workflows_;
    InstallFitScreen();
    thePreferences = *saved_;
    ShellTest::TearDown();
  }

  std::vector<std::string> LogLines() { return log_.Lines(); }
  // Flips a switch that the test or its stand-in driver waits on.
  void Flip(std::atomic<bool>& flag, bool value) {
    {
      const std::lock_guard guard(flips_);
      flag = value;
    }
    flipped_.notify_all();
  }
  // Until `done` holds: woken at each flip, never by a clock.
  void WaitUntil(const std::function<bool()>& done) {
    std::unique_lock wait(flips_);
    flipped_.wait(wait, done);
  }
  // The stand-in driver's wait for the test's release or the user's STOP.
  // The stop word has no one to wake a waiter: the stand-in polls it, as the
  // core's own loops do, and wakes at once at the release.
  void WaitReleasedOrStopped() {
    std::unique_lock wait(flips_);
    while (!release_ && STOPWANTED == 0) flipped_.wait_for(wait, std::chrono::milliseconds(2));
  }
  static CFitScreen& Screen(CMainMenu& menu) { return CFitScreen::Of(menu); }
  // The main menu shown at 900 x 600 and a fit's choice (its key) made, with
  // no return to the control screen when the fit screen closes.
  static void MenuChoose(CMainMenu& menu, char key = 'f') {
    menu.resize(900, 600);
    menu.show();
    menu.repeatChoice = false;
    QTest::keyClick(&menu, key);
  }
  static bool WaitForMode(CMainMenu& menu, int32_t mode) {
    return QTest::qWaitFor([&] { return menu.mode == mode; }, 5000);
  }

  brunvel::testing::SessionLogCapture log_;
  std::unique_ptr<PreferenceSet> saved_;
  const MainWorkflows workflows_ = TheMainWorkflows();  // the process's, put back after the test
  const FitDriver driver_ = TheFitDriver();  // likewise
  std::vector<ControlScreenRequest> requests_;
  std::string driverPath_;
  std::pair<int32_t, int32_t> driverFlags_{-1, -1};
  // The screen's own pauses, put back after the tests that shorten them.
  std::pair<int, int> pauses_{CFitScreen::scriptCloseDelayMs, CFitScreen::threadRetryMs};
  std::mutex flips_;
  std::condition_variable flipped_;
  std::atomic<bool> release_{false};  // flipped: Flip(release_, true)
  int32_t driverStatus_ = 0;
  // The core's records the fit's job fills, written by the fake driver when
  // the job runs (the gate gives every job fresh records when it starts).
  std::function<void()> fitReads_;

  // The core's status writes reach the screen as a running job's do: a hold
  // of the gate whose status sink is the screen's.
  static JobGateHold ScreenHeardJob() {
    std::string refusal;
    JobGateHold hold = JobGate::begin("The fit", 0, refusal);
    hold.statusTo(FitScreenFrameSink([](const JobStatusPost& post) { FitScreenPostHeard()(post); }));
    return hold;
  }
  FitScreenStyleRecord style_;
  bool noCursorChanges_ = false;  // the control screen's developer option 9
};

TEST_F(FitScreenTest, AFitRunsShowsItsStatusAndClosesBackToTheMenu) {
  style_.obsColor = 0x123456;  // the control screen's style, the fit's input
  thePreferences.numberKCOutputFiles = true;
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  const QRect menuRect = menu.geometry();
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  EXPECT_EQ(menu.mode, 1);
  EXPECT_TRUE(screen.isVisible());
  EXPECT_TRUE(screen.timerRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.parameterList()->topLevelItemCount() > 0; }, 5000));
  EXPECT_EQ(driverPath_, "/data/fits/run.fit");
  EXPECT_EQ(driverFlags_, std::make_pair(0, 0));
  EXPECT_EQ(FitThreadInputs::programVersion, 794);
  EXPECT_EQ(FitScreenStyleCore.obsColor, 0x123456);
  EXPECT_EQ(FitThreadInputs::numberKCOutputFiles, 1);
  EXPECT_EQ(screen.headerLines()[5], "Starting");
  QTreeWidget* list = screen.parameterList();
  EXPECT_EQ(list->objectName(), QString::number(CFitScreen::kParameterList));
  EXPECT_EQ(list->accessibleName(), "Parameter list");
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->headerItem()->text(2), "Value");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "s");
  EXPECT_EQ(list->topLevelItem(0)->text(3), "0.1");
  brunvel::testing::Screenshot(menu, "fit_screen_running");

  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  EXPECT_FALSE(screen.timerRunning());
  EXPECT_EQ(screen.record().mode, 2);
  EXPECT_EQ(screen.headerLines()[0], "Fit complete   Starting") << "the header says the fit is over";
  EXPECT_EQ(screen.headerLines()[5], "Starting");
  brunvel::testing::Screenshot(menu, "fit_screen_finished");

  ASSERT_EQ(CELLDATA::R_XL.allocate(3, 1), 0);  // the fit's read data
  brunvel::testing::MouseClick(&screen, screen.stopButtonRect().center());
  EXPECT_FALSE(CELLDATA::R_XL.allocated());
  EXPECT_EQ(menu.mode, 0);
  EXPECT_FALSE(screen.isVisible());
  EXPECT_EQ(menu.geometry(), menuRect);
  EXPECT_EQ(requests_.size(), 1u);  // no automatic choice
  const std::vector<std::string> lines = LogLines();
  const std::vector<std::string> expected{"Choose fit", "Start fit", "Starting fit thread", "Fit complete"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), expected);
}

TEST_F(FitScreenTest, StopAsksFirstAndCancelLetsTheFitRunOn) {
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  screen.StopOrClose();
  EXPECT_EQ(STOPWANTED, 0);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text,
            "The fitting procedure will terminate immediately\n\nThe fit goes on until you answer.");
  EXPECT_EQ(answerer_.messages().back().buttons, PromptButtons::OkCancel);
  brunvel::testing::Settle();  // the answer's effects served: no stop reached the fit
  EXPECT_EQ(menu.mode, 1);

  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  screen.StopOrClose();
  EXPECT_EQ(STOPWANTED, 1);
  ASSERT_TRUE(WaitForMode(menu, 2));
  EXPECT_EQ(LogLines().back(), "Fit interrupted by user");
  EXPECT_EQ(screen.headerLines()[0], "Fit interrupted by user   Starting");
  EXPECT_TRUE(screen.isVisible());  // stays until closed
}

// The fit ends while the stop question is open: the answer finds nothing to
// stop, says so, and leaves no stop word behind for the next work on the core.
TEST_F(FitScreenTest, AnOkToAStopQuestionOutlivedByTheFitStopsNothing) {
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  class EndsFirst : public PromptAnswerer {
   public:
    EndsFirst(CMainMenu& menu, std::function<void()> release) : menu_(menu), release_(std::move(release)) {}
    PromptAnswer answerMessage(const PromptRequest& request) override {
      texts.push_back(request.text);
      release_();
      QTest::qWaitFor([this] { return menu_.mode == 2; }, 5000);
      return PromptAnswer::Ok;
    }
    std::optional<std::string> answerFile(const FileDialogRequest&) override { return std::nullopt; }
    std::vector<std::string> texts;

   private:
    CMainMenu& menu_;
    std::function<void()> release_;
  } endsFirst(menu, [this] { Flip(release_, true); });
  PromptService::SetAnswerer(&endsFirst);
  screen.StopOrClose();
  PromptService::SetAnswerer(&answerer_);
  EXPECT_EQ(menu.mode, 2);
  EXPECT_EQ(STOPWANTED, 0);
  EXPECT_EQ(LogLines().back(), "Fit complete");
  ASSERT_EQ(endsFirst.texts.size(), 2u);
  EXPECT_EQ(endsFirst.texts[1], "The fit ended before the question was answered: there was nothing left to stop.");
}

TEST_F(FitScreenTest, ADriverErrorIsLoggedWithItsNumber) {
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  driverStatus_ = 7;
  Flip(release_, true);
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(WaitForMode(menu, 2));
  EXPECT_EQ(LogLines().back(), "Fit error 7");
}

// Before a fit driver is installed a fit start says so and is never logged as complete.
TEST_F(FitScreenTest, WithoutADriverTheUserIsToldAndNoFitIsLoggedAsComplete) {
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  TheFitDriver() = {};
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(WaitForMode(menu, 2));
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "\"Start the fit\" is not available yet in this version of Brunvel.");
  EXPECT_EQ(LogLines().back(), "Fit error 1");
}

// CLOSE with repeatChoice opens the control screen of the run's kind again.
TEST_F(FitScreenTest, CloseReturnsToTheControlScreenOfTheRunsKind) {
  const struct {
    char key;
    int choice;
    bool equilibrium;
    bool kinetic;
  } cases[] = {{'f', 2, false, false}, {'e', 4, true, false}, {'k', 6, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    requests_.clear();
    Flip(release_, true);
    CMainMenu menu(*profile_);
    QTest::keyClick(&menu, c.key);
    ASSERT_TRUE(WaitForMode(menu, 2));
    EXPECT_EQ(driverFlags_, std::make_pair(c.equilibrium ? 1 : 0, c.kinetic ? 1 : 0));
    Screen(menu).StopOrClose();
    EXPECT_EQ(menu.mode, 0);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].equilibriumCalculator, c.equilibrium);
    EXPECT_EQ(requests_[1].kineticCalculator, c.kinetic);
    const std::vector<std::string> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Auto choice " + std::to_string(c.choice)), lines.end());
  }
}

TEST_F(FitScreenTest, UnderAScriptTheScreenClosesItselfAfterThePauseWhileEventsAreServed) {
  FitScreenScriptRunning() = [] { return true; };
  EXPECT_EQ(CFitScreen::scriptCloseDelayMs, 5000);  // a user's pause; watched here at a fifth of it
  CFitScreen::scriptCloseDelayMs = 1000;
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  Flip(release_, true);
  // Timed from before the fit starts, so the pause measured can only be too
  // long, never too short, however late this thread sees the fit's end.
  QElapsedTimer sinceStart;
  sinceStart.start();
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(WaitForMode(menu, 2));
  // The pause is a timer, not a sleep: the interface serves a timer of its
  // own while the screen still shows.
  int ticksWhileShown = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileShown += menu.mode == 2 ? 1 : 0; });
  ticker.start(10);
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return menu.mode == 0; }));
  EXPECT_GE(sinceStart.elapsed(), CFitScreen::scriptCloseDelayMs) << "the screen stays for the pause";
  EXPECT_GT(ticksWhileShown, 0) << "the interface never slept";
}

TEST_F(FitScreenTest, AThreadThatCannotBeCreatedIsTriedThreeTimesThenTheMenuReturns) {
  int attempts = 0;
  TheFitThreadStarter() = [&](CFitThread&) {
    ++attempts;
    return false;
  };
  CFitScreen::threadRetryMs = 100;
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 0; }, 5000));
  EXPECT_EQ(attempts, CFitScreen::kThreadAttempts);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Starting fit thread"), CFitScreen::kThreadAttempts);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Error);
  EXPECT_FALSE(Screen(menu).isVisible());
  EXPECT_FALSE(Screen(menu).timerRunning());
}

TEST_F(FitScreenTest, TheFitRunsOnAWorkerWithTheSpecifiedStackAtTheLowestPriorityHoldingTheGate) {
  // The program's lowest priority, which the window tests' main lowers to 0.
  brunvel::testing::ScopedTable niceness(workerLowestNiceness);
  workerLowestNiceness = 19;
  struct Seen {
    size_t stack = 0;
    int nice = 0;
    bool gateHeld = false;
    bool arraysHere = false;
  };
  Seen seen;
  std::atomic<bool> ran{false};
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &seen.stack);
    pthread_attr_destroy(&attributes);
    seen.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    seen.gateHeld = JobGate::busy();
    seen.arraysHere = JobGate::arraysMayChangeHere();
    status = 0;
    ran = true;
  };
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(WaitForMode(menu, 2));
  ASSERT_TRUE(ran);
  EXPECT_GE(seen.stack, CFitThread::kStackSize);
  EXPECT_EQ(seen.nice, 19);
  EXPECT_TRUE(seen.gateHeld);
  EXPECT_TRUE(seen.arraysHere) << "the fit thread owns the core's arrays while it runs";
  EXPECT_FALSE(JobGate::busy()) << "the gate opens before the screen hears of the end";
}

TEST_F(FitScreenTest, AnotherJobHoldingTheGateRefusesTheFitWithAMessage) {
  std::string refusal;
  JobGateHold deconvolution = JobGate::begin("The deconvolution", kDeconvolutionJob, refusal);
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'f');
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text,
            "The deconvolution is still running. Wait until it has ended, then try again.");
  EXPECT_EQ(menu.mode, 0);
  EXPECT_FALSE(Screen(menu).isVisible());
  EXPECT_TRUE(driverPath_.empty()) << "the driver never ran";
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Start fit"), 0);
  EXPECT_TRUE(JobGate::busy()) << "the refused fit leaves the other job's hold alone";
}

TEST_F(FitScreenTest, ADriverLeftByAnExceptionEndsTheFitAsAnErrorAndOpensTheGate) {
  TheFitDriver() = [](std::string&, int32_t&, int32_t&, int32_t&, const RunDataJob&) -> void {
    throw std::runtime_error("no memory for the run data");
  };
  CMainMenu menu(*profile_);
  QTest::keyClick(&menu, 'f');
  ASSERT_TRUE(WaitForMode(menu, 2));
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "The fit ended with an error: no memory for the run data");
  EXPECT_EQ(LogLines().back(), "Fit error");
  EXPECT_EQ(Screen(menu).headerLines()[0].rfind("Fit error", 0), 0u) << Screen(menu).headerLines()[0];
  EXPECT_EQ(Screen(menu).record().mode, 2);
  EXPECT_FALSE(JobGate::busy());
}

// The status message read directly: (0, 1) rebuilds the columns from row 0,
// a partial update touches only flagged rows, the alert is always refreshed.
TEST_F(FitScreenTest, StatusUpdatesBuildTheListFromRowZeroAndRefreshOnlyFlaggedRows) {
  CMainMenu menu(*profile_);
  CFitScreen& screen = Screen(menu);
  FitMessageTargetSet(&screen);
  const JobGateHold job = ScreenHeardJob();
  FITSTATUS::FITSTATUSLINE(0, "", true);
  FITSTATUS::FITSTATUSRUNLINE(-1, "", true);
  FITSTATUS::FITSTATUSRUNLINE(1, "A\tB\tC\t\tD", true);
  PostPrivateMessage(&screen, kFitProgressMessage, 0, 1);
  brunvel::testing::Settle();
  QTreeWidget* list = screen.parameterList();
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->columnWidth(0), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(list->columnWidth(k), 150);

  FITSTATUS::FITSTATUSRUNLINE(3, "x\t1\t2", true);
  FITSTATUS::FITSTATUSMAINLINE(1, std::string("\x21") + "Alert", true);
  brunvel::testing::Settle();
  EXPECT_EQ(list->topLevelItem(1)->text(1), "x");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "");
  EXPECT_EQ(screen.statusText(), "\x21" "Alert");

  list->topLevelItem(1)->setText(1, "changed by hand");
  PostPrivateMessage(&screen, kFitProgressMessage, 0, 0);  // no row flagged
  brunvel::testing::Settle();
  EXPECT_EQ(list->topLevelItem(1)->text(1), "changed by hand");
  FitMessageTargetSet(nullptr);
}

// A value first filled after the columns were fitted (a refit's criterion in
// a row that had none) widens its column: no number is cut short.
TEST_F(FitScreenTest, AValueWiderThanItsFittedColumnWidensTheColumn) {
  CMainMenu menu(*profile_);
  CFitScreen& screen = Screen(menu);
  FitMessageTargetSet(&screen);
  const JobGateHold job = ScreenHeardJob();
  FITSTATUS::FITSTATUSLINE(0, "", true);
  FITSTATUS::FITSTATUSRUNLINE(-1, "", true);
  FITSTATUS::FITSTATUSRUNLINE(1, "Iter\tChi2\tMW(A)", true);
  FITSTATUS::FITSTATUSRUNLINE(2, "init\t\t6.84073289E+04", true);
  PostPrivateMessage(&screen, kFitProgressMessage, 0, 1);
  brunvel::testing::Settle();
  QTreeWidget* list = screen.parameterList();
  ASSERT_EQ(list->columnCount(), 4);
  const int headingWide = list->columnWidth(2);

  FITSTATUS::FITSTATUSRUNLINE(3, "12\t1.27887435E+00\t6.92218972E+04", true);
  brunvel::testing::Settle();
  ASSERT_EQ(list->topLevelItem(1)->text(2), "1.27887435E+00");
  const int shown = list->columnWidth(2);
  EXPECT_GT(shown, headingWide);
  list->resizeColumnToContents(2);
  EXPECT_LE(list->columnWidth(2), shown) << "the column is as wide as its widest value";

  // A narrower value later leaves the column as it is.
  const int mw = list->columnWidth(3);
  FITSTATUS::FITSTATUSRUNLINE(3, "13\t1.3\t6.9E+04", true);
  brunvel::testing::Settle();
  EXPECT_EQ(list->columnWidth(3), mw);
  FitMessageTargetSet(nullptr);
}

// The core's column map picks each column's field; in an equilibrium
// calculation the n-mer columns follow column 1 and the last row of an
// update gets the n-mer values in the style's format; every update rebuilds
// the F-statistics list from the status table.
TEST_F(FitScreenTest, ColumnMapNmerColumnsAndTheFStatisticsList) {
  std::vector<std::vector<std::string>> fstatRows;
  TheFitCompanionWindows().fstatListRebuild = [&](const std::vector<std::vector<std::string>>& rows) { fstatRows = rows; };
  FSTATTABLE::StatusTableSet("Variable\tDir\nk1\t+\n");
  CMainMenu menu(*profile_);
  std::strcpy(menu.fitScreenStyle.paramFmt, "%.2f");
  CFitScreen& screen = Screen(menu);
  FitMessageTargetSet(&screen);
  const std::vector<double> nmers{0.25, 0.5, 0.125};
  NmerResultsRegistered = NmerResults{nmers.data(), 3};
  FITSTATUS::STATUSNMERCOLUMNS = 1;
  COMMON_PARAMETERS::REPORTORDER(1) = 2;  // column 1 shows field 2
  COMMON_PARAMETERS::REPORTORDER(2) = 1;  // column 2 shows field 1
  FITSTATUS::FITSTATUSLINE(0, "", true);
  FITSTATUS::FITSTATUSRUNLINE(-1, "", true);
  FITSTATUS::FITSTATUSRUNLINE(1, "Conc\tRun", true);
  FITSTATUS::FITSTATUSRUNLINE(2, "1e-5\tone", true);
  PostPrivateMessage(&screen, kFitProgressMessage, 0, 1);
  brunvel::testing::Settle();
  QTreeWidget* list = screen.parameterList();
  ASSERT_EQ(list->columnCount(), 6);
  QStringList headings;
  for (int k = 0; k < 6; ++k) headings << list->headerItem()->text(k);
  EXPECT_EQ(headings, (QStringList{"", "Run", "1", "2", "3", "Conc"}));
  const QTreeWidgetItem* row = list->topLevelItem(0);
  EXPECT_EQ(row->text(1), "one");
  EXPECT_EQ(row->text(5), "1e-5");
  EXPECT_EQ(row->text(2), "0.25");
  EXPECT_EQ(row->text(4), "0.12");
  EXPECT_EQ(fstatRows, (std::vector<std::vector<std::string>>{{"Variable", "Dir"}, {"k1", "+"}}));
  FITSTATUS::STATUSNMERCOLUMNS = 0;
  COMMON_PARAMETERS::REPORTORDER.fill(0);
  NmerResultsRegistered = NmerResults{};
  FSTATTABLE::StatusTableSet("");
  TheFitCompanionWindows() = FitCompanionWindows{};
  FitMessageTargetSet(nullptr);
}

// While a job runs the screen shows what the job's posts handed over, never
// the core's records as they stand when the screen draws: the fit thread
// posts its status, n-mer values, column map and the alert's details, then
// changes every one of them without a post before the screen takes the post.
TEST_F(FitScreenTest, WhileAJobRunsTheScreenShowsWhatWasPostedNotTheRecordsAsTheyStandLater) {
  std::strcpy(style_.paramFmt, "%.2f");
  std::vector<double> nmers{0.25, 0.5};
  std::atomic<bool> changedAfterThePost{false};
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    NmerResultsRegistered = NmerResults{nmers.data(), 2};
    FITSTATUS::STATUSNMERCOLUMNS = 1;
    COMMON_PARAMETERS::REPORTORDER(1) = 2;  // column 1 shows field 2
    COMMON_PARAMETERS::REPORTORDER(2) = 1;
    FITSTATUS::FITSTATUSLINE(0, "", true);
    FITSTATUS::FITSTATUSRUNLINE(-1, "", true);
    FITSTATUS::FITSTATUSRUNLINE(1, "Conc\tRun", true);
    std::array<double, 10> reals{};
    reals[0] = 12.5;  // the time of the CHECK GRID alert's details
    FITSTATUS::FITDETAILTYPE detail;
    FITSTATUS::FITSTATUSSET("\x21" "CHECK GRID", &reals, &detail);
    FITSTATUS::FITSTATUSRUNLINE(2, "1e-5\tone", true);
    // No post from here on.
    nmers[0] = 9.0;
    COMMON_PARAMETERS::REPORTORDER.fill(0);
    FITSTATUS::FITPROGRESSCOPY[0] = 99.0;
    Flip(changedAfterThePost, true);
    WaitReleasedOrStopped();
    status = 0;
  };
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  // The posts wait in the queue until the driver has changed the records: the
  // test waits for that effect, not for a time (CTest's timeout bounds a hang).
  WaitUntil([&] { return changedAfterThePost.load(); });
  CFitScreen& screen = Screen(menu);
  QTreeWidget* list = screen.parameterList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0 && !screen.statusRect().isEmpty(); }, 5000));
  QStringList headings;
  for (int k = 0; k < list->columnCount(); ++k) headings << list->headerItem()->text(k);
  EXPECT_EQ(headings, (QStringList{"", "Run", "1", "2", "Conc"}));
  EXPECT_EQ(list->topLevelItem(0)->text(2), "0.25");
  EXPECT_TRUE(screen.TipAt(screen.statusRect().center()).contains("time 1.250000e+01 sec"))
      << screen.TipAt(screen.statusRect().center()).toStdString();
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  FITSTATUS::STATUSNMERCOLUMNS = 0;
  NmerResultsRegistered = NmerResults{};
}

// While a job runs, every road by which the screen or its windows show what
// the job gave takes the frame the job posted: the drag over the header into
// the list, the image saved by Shift+right-click on STOP, the fit input
// window's output files, the Claverie window's first show, the plot
// appearance window's kinetic range and the run's wavelength dialog. After
// its post every record family is poisoned (every byte 0x7F), and the course
// grows and a file is listed without a post: the screen shows none of it.
TEST_F(FitScreenTest, WhileAJobRunsEveryRoadTakesThePostedFrameNeverThePoisonedRecords) {
  thePreferences.imageFormat = 2;  // PNG
  InstallRunningFitWindows();
  InstallOutputFilesList();
  std::atomic<int32_t> coursePoints{21};
  KINETICPLOT::CONCTIMECOURSEEXPORT = [&coursePoints] {
    return ConcTimeCourseView{coursePoints.load(), 0, nullptr, nullptr, 0, nullptr};
  };
  const std::string report = (config_ / "run_Report001").string();
  std::atomic<bool> posted{false};
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    COMMON_SPECIES::NSPECIES = 2;
    COMMON_SPECIES::SPECIESNAME(1) = "Monomer";
    COMMON_SPECIES::SPECIESNAME(2) = "Dimer";
    REPORTIMAGE::REPORTPATH = report + ".rtf";
    UNITTABLE::UNIT_OPEN_APPEND(report + ".rtf", "Report");
    FITSTATUS::FITSTATUSLINE(0, "", true);
    FITSTATUS::FITSTATUSLINE(1, "Iteration 7", true);
    FITSTATUS::FITSTATUSRUNLINE(1, "Name\tValue", true);
    FITSTATUS::FITSTATUSRUNLINE(2, "k1\t0.5", true);
    std::array<double, 10> reals{};
    reals[0] = 12.5;  // the time of the CHECK GRID alert's details
    FITSTATUS::FITDETAILTYPE detail;
    FITSTATUS::FITSTATUSSET("\x21" "CHECK GRID", &reals, &detail);
    // One multi-wavelength run, its second column of three plotted.
    RUNINFO::NRUNS = 1;
    FITPLOTS::RunIsMultiWavelength[0] = 1;
    FITPLOTS::RUNWAVELENGTHCOUNT[0] = 3;
    FITPLOTS::RUNWAVELENGTHS(1, 1) = 2300;
    FITPLOTS::RUNWAVELENGTHS(2, 1) = 2600;
    FITPLOTS::RUNWAVELENGTHS(3, 1) = 2800;
    FITPLOTS::PlottedWavelength[0] = 1;
    progressServices().fitToolbarWavelengthPlotEnable(true);
    FitProgressPost(0, 0);  // the frame with all of it
    Flip(posted, true);
    WaitReleasedOrStopped();
    status = 0;
  };
  CMainMenu menu(*profile_);
  MenuChoose(menu, 'k');
  CFitScreen& screen = Screen(menu);
  WaitUntil([&] { return posted.load(); });
  // The post's message, queued before the wait ended, is served.
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return screen.headerLines()[0] == "Iteration 7"; }));
  brunvel::testing::Settle();
  QTreeWidget* list = screen.parameterList();
  ASSERT_EQ(list->topLevelItemCount(), 7);  // a row per status page
  ASSERT_FALSE(screen.statusRect().isEmpty());
  const auto shownAsPosted = [&] {
    EXPECT_EQ(screen.headerLines()[0], "Iteration 7");
    EXPECT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->topLevelItem(0)->text(2), "0.5");
    EXPECT_TRUE(screen.TipAt(screen.statusRect().center()).contains("time 1.250000e+01 sec"))
        << screen.TipAt(screen.statusRect().center()).toStdString();
  };
  shownAsPosted();

  // Every family (none is read by "no job"); the frames published so far go
  // with the fit's families, and the screen keeps the frame it took.
  RecordFamiliesPoison(0);
  coursePoints = 500;
  UNITTABLE::UNIT_OPEN_APPEND((config_ / "written_after_the_post.txt").string(), "Late");

  const int line = QFontMetrics(screen.font()).height();
  brunvel::testing::MouseDrag(&screen, QPoint(40, line / 2), QPoint(40, list->geometry().top() + 3 * line));
  brunvel::testing::MouseClick(&screen, QPoint(300, 300));
  shownAsPosted();

  QTest::mouseClick(&screen, Qt::RightButton, Qt::ShiftModifier, screen.stopButtonRect().center());
  EXPECT_EQ(screen.imageCounter(), 1);
  EXPECT_TRUE(std::filesystem::exists(report + ".PNG"));

  QAction* input = screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kInputData));
  input->trigger();
  QStringList files;
  QTreeWidget* inputList = screen.inputWindow()->list();
  for (int row = 0; row < inputList->topLevelItemCount(); ++row) files << inputList->topLevelItem(row)->text(1);
  EXPECT_EQ(files, (QStringList{"", "Report"}));  // the marker line, then the file posted

  screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kClaverie))->trigger();
  const CFitClavsimWindow* claverie = RunningClaverieWindow();
  ASSERT_NE(claverie, nullptr);
  ASSERT_EQ(claverie->legend()->shownItemCount, 2);
  EXPECT_EQ(claverie->legend()->items[0].label, "Monomer");
  EXPECT_EQ(claverie->legend()->items[1].label, "Dimer");

  CFitGridWindow* grid = RunningGridWindow();
  ASSERT_NE(grid, nullptr);
  grid->ControlsFromSettings();
  EXPECT_EQ(brunvel::testing::Child<QLineEdit>(*grid, CFitGridWindow::kPointsEdit)->text(), "21");

  QAction* wavelength = screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kWavelength));
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return wavelength->isEnabled(); }));
  wavelength->trigger();
  const CWavelengthPlotSelectDlg* dialog = screen.wavelengthDialogs().Dialog(0);
  ASSERT_NE(dialog, nullptr) << "the run posted is a multi-wavelength run";
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_NE(dialog->run, nullptr);
  ASSERT_EQ(dialog->run->WavelengthCount(), 3);
  EXPECT_EQ(dialog->run->WavelengthTextAt(0), WavelengthText(2300));
  EXPECT_EQ(dialog->run->WavelengthTextAt(2), WavelengthText(2800));
  EXPECT_EQ(dialog->CellDataValueQuery(), 2600) << "the column plotted when posted";
  shownAsPosted();

  RecordFamiliesReset(~CoreJobs{0});  // the job ends on records as a fresh process has them
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  screen.StopOrClose();
  KINETICPLOT::CONCTIMECOURSEEXPORT = nullptr;
  TheFitCompanionWindows() = FitCompanionWindows{};
  UNITTABLE::nFilesOpen = 0;
}

// Each tick of the timer gives the Claverie window its texts and, once, the
// row of the run last simulated.
TEST_F(FitScreenTest, TheTimerFeedsTheClaverieWindow) {
  std::vector<FitProgressTexts> shown;
  std::vector<std::array<std::string, 7>> rows;
  TheFitCompanionWindows().claverieProgressShow = [&](const FitProgressTexts& texts) { shown.push_back(texts); };
  TheFitCompanionWindows().claverieStepAppend = [&](const std::array<std::string, 7>& row) { rows.push_back(row); };
  fitReads_ = [] {
    RUNINFO::NRUNS = 2;
    CLAVPROGRESS::RUN = 1;
    FITPROGRESS::FUNCEVALS = 42;
    FITPROGRESS::ClaverieStepRecordSet({1, 2.25, 10, 0, 0, 10, 0});
  };
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));  // the finish runs the tick once more
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].bars[0].text, "1 of 2");
  EXPECT_EQ(shown[0].functionEvaluations, "42");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "2.2");
  EXPECT_FALSE(FITPROGRESS::ClaverieStepRecordTake());
  CLAVPROGRESS::RUN = 0;
  FITPROGRESS::FUNCEVALS = 0;
  TheFitCompanionWindows() = FitCompanionWindows{};
}

TEST_F(FitScreenTest, TheSyncMessageSetsTheDriversFlagAfterEarlierPosts) {
  CMainMenu menu(*profile_);
  CFitScreen& screen = Screen(menu);
  FitDriverShared::syncFlag = 0;
  FITSTATUS::FITSTATUSLINE(1, "first", false);
  PostPrivateMessage(&screen, kFitProgressMessage, 1, 0);
  PostPrivateMessage(&screen, kFitDriverSyncMessage, 0, 0);
  EXPECT_EQ(FitDriverShared::syncFlag, 0);
  brunvel::testing::Settle();
  EXPECT_EQ(FitDriverShared::syncFlag, 1);
  EXPECT_EQ(screen.headerLines()[0], "first");
}

// The F-statistics records travel from the fit thread to the screen in the
// order posted; a sized-data send from the fit thread is answered while the
// interface keeps serving its events.
TEST_F(FitScreenTest, FStatisticsRecordsAndSendsFromTheFitThreadReachTheScreen) {
  CMainMenu menu(*profile_);
  CFitScreen& screen = Screen(menu);
  FitMessageTargetSet(&screen);
  int shown = 0;
  TheFitCompanionWindows().fstatPlotShow = [&] { ++shown; };
  std::atomic<int32_t> sized{-1};
  std::thread fit([&] {
    FStatWindowShow();
    const double x[] = {1.0, 3.0};
    const double y[] = {0.0, 1.0};
    FStatPointsPost(2, x, y, 5);  // forgotten by the curve that follows
    FStatCurvePost(2, x, y);
    FStatParamStatusPost(0, 2.0, 0, 1, "F to match", 10);
    FStatPointsPost(1, x, y, 6);
    FStatStatusTextPost("Searching", 9);
    sized = FitDataSizesSet(x, y, 2, 1, 1);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return sized.load() == 0; }, 5000));
  fit.join();
  std::atomic<int32_t> front{0};
  std::thread report([&] { front = progressServices().mainWindowToFront(); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return front.load() == 12345; }, 5000));
  report.join();
  brunvel::testing::Settle();
  const FStatPlotState& plot = screen.fstatPlot();
  EXPECT_EQ(plot.caption(), "Searching");
  ASSERT_EQ(plot.lines().size(), 1u);
  EXPECT_EQ(plot.lines()[0].label, "F to match");
  ASSERT_EQ(plot.points().size(), 1u);
  EXPECT_EQ(plot.points()[0].colour, 6);
  EXPECT_DOUBLE_EQ(plot.xRange().low, 0.9);

  EXPECT_EQ(shown, 1);
  TheFitCompanionWindows() = FitCompanionWindows{};
  FitMessageTargetSet(nullptr);
  FStatCurvePost(0, nullptr, nullptr);  // no target: dropped with its record
  brunvel::testing::Settle();
  EXPECT_EQ(screen.fstatPlot().lines().size(), 1u);
}

// Seven runs on four panes: the arrows page to the last screen and beep
// beyond it; the toggles flip their flags; the tips follow the pointer.
TEST_F(FitScreenTest, PanesPageTogglesFlipAndTipsExplainTheAlert) {
  style_.maxRunsToPlot = 4;
  style_.obsColor = 0x0000FF;
  style_.calc0Color = 0x00C000;
  style_.calc1Color = 0x008000;
  style_.calc0Width = style_.calc1Width = 2;
  style_.resColor = 0xFF0000;
  style_.fitExpScreenPointSize = 1;
  style_.fitResidScreenPointSize = 1;
  style_.axisColor = 0xC0C0C0;
  style_.gridTypeX = 2;
  style_.gridTypeY = 2;
  style_.showCellNumPlots = true;
  style_.cellNumPos = 2;
  style_.cellNumBkgndColor = 0xFFFFFF;
  // Seven runs of two scans of a sedimenting boundary with a little noise.
  constexpr int kPoints = 200;
  std::vector<double> radii(7 * 2 * kPoints), observed(radii.size());
  const auto fitReadsTheRuns = [&] {
    for (int r = 0; r < 7; ++r)
      for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < kPoints; ++i) {
          const size_t at = (static_cast<size_t>(r) * 2 + s) * kPoints + i;
          radii[at] = 6.0 + 1.2 * i / (kPoints - 1);
          const double calc = 0.5 * (1.0 + std::erf((radii[at] - 6.3 - 0.25 * s - 0.05 * r) / 0.06));
          observed[at] = calc + 0.01 * std::sin(37.0 * i + r);
          COMMON_UNCLASSIFIED::PLOTCURVES(i + 1, s + 1, r + 1) = static_cast<float>(calc);
        }
        COMMON_UNCLASSIFIED::PLOTYMIN(s + 1, r + 1) = 0.0f;
        COMMON_UNCLASSIFIED::PLOTYMAX(s + 1, r + 1) = 1.0f;
        COMMON_UNCLASSIFIED::PLOTSCAN(s + 1, r + 1) = s + 1;
        RUNINFO::NSTART(s + 1, r + 1) = 1;
        RUNINFO::NCUTOFF(s + 1, r + 1) = kPoints;
      }
    for (int r = 1; r <= 7; ++r) {
      RUNINFO::RRANGE0(r) = 6.0;
      RUNINFO::RRANGE1(r) = 7.2;
    }
    RUNINFO::NRUNS = 7;
  };
  FitRunDataRegistered = FitRunData{observed.data(), radii.data(), kPoints, 2, 1};
  CMainMenu menu(*profile_);
  menu.resize(1000, 700);
  menu.show();
  menu.repeatChoice = false;
  TheFitDriver() = [this, &fitReadsTheRuns](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    fitReadsTheRuns();
    FitThreadInputs::plotsAvailable = 1;
    FitProgressPost(1, 0);  // the curves of a new minimum
    FITSTATUS::FITSTATUSLINE(0, "Iteration 12", true);
    FITSTATUS::FITSTATUSMAINLINE(1, std::string("\x25") + "CHI^2 went down in an F-statistics fit", true);
    WaitUntil([this] { return release_.load(); });
    status = 0;
  };
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  // The alert is the main line, posted after line 0: wait for it, not for any text.
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.statusText().find("F-statistics") != std::string::npos; }, 5000));
  EXPECT_EQ(screen.panesShown(), 4);
  EXPECT_EQ(StatusAlertFont(screen.statusText()), 0);
  brunvel::testing::Settle();
  brunvel::testing::Screenshot(menu, "fit_screen_alert_four_panes");
  ASSERT_FALSE(screen.statusRect().isEmpty());
  EXPECT_TRUE(screen.TipAt(screen.statusRect().center()).startsWith("While doing F-statistics"));
  EXPECT_TRUE(screen.TipAt(screen.stopButtonRect().center()).startsWith("Left-click to stop fitting"));

  const QPoint up(screen.arrowsRect().center().x(), screen.arrowsRect().top() + 2);
  for (int click = 0; click < 4; ++click) brunvel::testing::MouseClick(&screen, up);
  EXPECT_EQ(screen.firstRun(), 3);  // the fourth click beeped
  brunvel::testing::MouseClick(&screen, QPoint(up.x(), screen.arrowsRect().bottom() - 2));
  EXPECT_EQ(screen.firstRun(), 2);

  const QRect toggles = screen.togglesRect();
  brunvel::testing::MouseClick(&screen, QPoint(toggles.center().x(), toggles.top() + toggles.height() / 2));
  EXPECT_EQ(screen.plotFlags(), (std::array<bool, 3>{true, false, true}));
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  FitRunDataRegistered = FitRunData{};
}

// A simulation never computes a fit's curves: its plot shows from the first
// simulated scan on, while it still runs, from the simulation's own buffers.
TEST_F(FitScreenTest, ASimulationsCurvesShowWhileItRuns) {
  style_.calc0Color = 0x00FF00;
  style_.calc1Color = 0x8000FF;  // (255, 0, 128), a colour of nothing else on the screen
  style_.calc0Width = style_.calc1Width = 2;
  style_.gridTypeX = style_.gridTypeY = 1;
  constexpr int kPoints = 300;
  std::vector<double> radii(kPoints);
  for (int i = 0; i < kPoints; ++i) radii[static_cast<size_t>(i)] = 6.0 + 1.2 * i / (kPoints - 1);
  std::atomic<bool> scanDone{false};
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    RUNINFO::NSTART(1, 1) = 1;
    RUNINFO::NCUTOFF(1, 1) = kPoints;
    RUNINFO::RRANGE1(1) = 7.2;
    COMMON_UNCLASSIFIED::SIMULATIONU = 1;
    RUNINFO::NRUNS = 1;
    FitDataSizesSet(nullptr, radii.data(), kPoints, 1, 1);
    FitProgressPost(1, 0);
    WaitUntil([&] { return scanDone.load(); });
    // The simulation's scan, written by the job as the simulator writes it.
    for (int i = 0; i < kPoints; ++i) {
      const float boundary = static_cast<float>(0.5 * (1.0 + std::erf((radii[static_cast<size_t>(i)] - 6.5) / 0.05)));
      SIMPLOTDATA::SIMPLOTSCAN(i + 1, 1) = SIMPLOTDATA::SIMPLOTPREVSCAN(i + 1, 1) = boundary;
    }
    SIMPLOTDATA::SIMPLOTYMIN(1, 1) = SIMPLOTDATA::SIMPLOTYMIN(2, 1) = 0.0f;
    SIMPLOTDATA::SIMPLOTYMAX(1, 1) = SIMPLOTDATA::SIMPLOTYMAX(2, 1) = 1.0f;
    SIMPLOTDATA::SIMPLOTXMIN(1) = 6.0f;
    SIMPLOTDATA::SIMPLOTREADY = 1;
    FitProgressPost(1, 0);
    WaitUntil([this] { return release_.load(); });
    status = 0;
  };
  CMainMenu menu(*profile_);
  menu.resize(1000, 700);
  menu.show();
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  const auto curveShown = [&] {
    const QImage image = menu.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(255, 0, 128)) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor([] { return COMMON_UNCLASSIFIED::SIMULATIONU != 0; }, 5000));
  brunvel::testing::Settle();
  EXPECT_FALSE(curveShown());  // nothing simulated yet
  Flip(scanDone, true);
  EXPECT_TRUE(QTest::qWaitFor(curveShown, 5000));
  EXPECT_EQ(menu.mode, 1);
  brunvel::testing::Screenshot(menu, "fit_screen_simulation_running");
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  EXPECT_TRUE(curveShown());  // and when it has ended
  COMMON_UNCLASSIFIED::SIMULATIONU = 0;
  SIMPLOTDATA::SIMPLOTREADY = 0;
  FitRunDataRegistered = FitRunData{};
}

// Counts the fit-progress messages a window receives.
class ProgressMessageCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (PrivateMessageEvent::MessageOf(event) == kFitProgressMessage) ++count;
    return false;
  }
};

// However fast a job writes its status, at most one progress message waits
// in the interface's queue: while the interface is held, a job writes a line
// and a page 20,000 times, then the screen receives one message and shows
// the last write. A job that goes on writing without a pause leaves the
// interface serving its other events, and the screen goes back to the menu
// once the job ends.
TEST_F(FitScreenTest, AFloodOfStatusWritesQueuesOneMessageAndShowsTheLastWrite) {
  constexpr int kWrites = 20000;
  std::atomic<bool> go{false};
  std::atomic<bool> written{false};
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    FITSTATUS::FITSTATUSRUNLINE(1, "Name\tValue", true);
    WaitUntil([&] { return go || release_; });
    for (int n = 1; !release_; ++n) {
      FITSTATUS::FITSTATUSLINE(1, "Iteration " + std::to_string(n), true);
      FITSTATUS::FITSTATUSRUNLINE(2, "s\t" + std::to_string(n), true);
      if (n == kWrites) {
        Flip(written, true);
        WaitUntil([&] { return !go || release_; });
      }
    }
    status = 0;
  };
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  brunvel::testing::Settle();
  ProgressMessageCounter counter;
  screen.installEventFilter(&counter);
  Flip(go, true);
  // The interface thread handles no event until the job has written.
  WaitUntil([&] { return written.load(); });
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return screen.headerLines()[0] == "Iteration 20000"; }));
  EXPECT_EQ(counter.count, 1);
  ASSERT_GT(screen.parameterList()->topLevelItemCount(), 0);
  EXPECT_EQ(screen.parameterList()->topLevelItem(0)->text(2).toStdString(), std::to_string(kWrites));

  // The job writes on without a pause: an event posted behind the flood is served.
  Flip(go, false);
  bool served = false;
  QTimer::singleShot(0, &menu, [&] { served = true; });
  EXPECT_TRUE(brunvel::testing::SettleUntil([&] { return served; }));
  screen.removeEventFilter(&counter);
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
}

// The toolbar's commands reach the companion windows through their entries;
// the wavelength command only for a multi-wavelength run; the core's
// wavelength-button entry, installed once, reaches the screen only while it
// shows.
TEST_F(FitScreenTest, ToolbarCommandsReachTheCompanionWindows) {
  std::vector<std::string> calls;
  FitCompanionWindows& companions = TheFitCompanionWindows();
  companions.windowsCreate = [&] { calls.push_back("create"); };
  companions.windowsClose = [&] { calls.push_back("close"); };
  companions.outputFilesListWrite = [&](QTreeWidget&, const std::vector<FitOutputFile>&) { calls.push_back("io"); };
  companions.residualsToggle = [&] { calls.push_back("residuals"); };
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  const auto command = [&](int id) { return screen.toolbar()->findChild<QAction*>(QString::number(id)); };
  const auto trigger = [&](int id) {
    QAction* action = command(id);
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
  };
  trigger(CFitToolBar::kInputData);
  trigger(CFitToolBar::kResiduals);
  trigger(CFitToolBar::kClaverie);    // no Claverie window: nothing
  trigger(CFitToolBar::kWavelength);  // run 0 is not a multi-wavelength run: nothing
  EXPECT_EQ(command(CFitToolBar::kFStatistics)->toolTip(), "Show the progress of F-statistics");

  ASSERT_TRUE(progressServices().fitToolbarWavelengthPlotEnable);
  std::thread([] { progressServices().fitToolbarWavelengthPlotEnable(false); }).join();
  brunvel::testing::Settle();
  EXPECT_FALSE(command(CFitToolBar::kWavelength)->isEnabled());

  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  screen.StopOrClose();
  std::thread([] { progressServices().fitToolbarWavelengthPlotEnable(true); }).join();
  brunvel::testing::Settle();
  EXPECT_FALSE(command(CFitToolBar::kWavelength)->isEnabled());
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "io", "residuals", "close"}));
  companions = FitCompanionWindows{};
}

// Two multi-wavelength runs and one without wavelengths, as the fit's data
// read tells the screen: command 32807 makes the selected run's dialog; a
// wavelength chosen there is plotted with the residuals recomputed
// meanwhile; "all runs" carries the choice by value to the others, and a run
// without it asks for one; several at once are refused; a click on another
// pane moves the shown dialog; CLOSE deletes them.
TEST_F(FitScreenTest, WavelengthDialogsChooseOneWavelengthPerRun) {
  const std::vector<std::vector<int32_t>> tables{{2800, 2600}, {2600, 2800, 3000}, {}};
  // A run read by an earlier fit stays no multi-wavelength run of this one.
  FITPLOTS::RunIsMultiWavelength[3] = 1;
  FITPLOTS::RUNWAVELENGTHCOUNT[3] = 1;
  std::atomic<bool> read{false};
  FitThreadInputs::plotsAvailable = 1;
  std::vector<std::pair<int32_t, int32_t>> replots;  // run, busy word
  // A replot posts its curves, as the fit thread does when it serves one.
  FITPLOTS::RESIDUALS_REPLOT = [&](int32_t run) {
    replots.emplace_back(run, FITPLOTS::WavelengthReplotBusy.load());
    FitProgressPost(1, 0);
  };
  style_.maxRunsToPlot = 3;
  TheFitDriver() = [this, &tables, &read](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    // The core's run records of the three runs as the cell-data read leaves
    // them, each published to the screen as the fit's data read does.
    RUNINFO::NRUNS = 3;
    SCANDATA::WAVELENGTHS.allocate(3, 3);
    for (size_t run = 0; run < tables.size(); ++run) {
      const int32_t r = static_cast<int32_t>(run) + 1;
      RUNINFO::ISMULTIWL(r) = tables[run].empty() ? 0 : 3;
      RUNINFO::NWL(r) = static_cast<int32_t>(tables[run].size());
      for (size_t column = 0; column < tables[run].size(); ++column)
        SCANDATA::WAVELENGTHS(static_cast<int32_t>(column) + 1, r) = tables[run][column];
      RunWavelengthsPublish(r);
    }
    FitThreadInputs::plotsAvailable = 1;
    FitProgressPost(1, 0);
    read = true;
    WaitUntil([this] { return release_.load(); });
    status = 0;
  };
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return read.load(); }, 5000));
  EXPECT_EQ(FITPLOTS::RunIsMultiWavelength[3], 0) << "the start of the fit forgets earlier runs";
  EXPECT_EQ(FITPLOTS::PlottedWavelength[1], -1) << "no wavelength is chosen at the start";
  QAction* command = screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kWavelength));
  command->trigger();
  CWavelengthPlotSelectDlg* first = screen.wavelengthDialogs().Dialog(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->runNumber, 1);
  const auto send = [&](long long wParam, long long lParam) {
    PrivateMessageEvent message(kWavelengthSelectionMessage, wParam, lParam);
    QApplication::sendEvent(&screen, &message);
  };
  send(1, 1);  // 260.0 nm in run 1
  // The pane of run 1 names the chosen wavelength.
  const QStringList drawn = brunvel::testing::DrawnTexts(screen);
  EXPECT_TRUE(drawn.contains("260.0 nm")) << drawn.join(" | ").toStdString();
  EXPECT_EQ(FITPLOTS::PlottedWavelength[0], 1);
  EXPECT_EQ(replots, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_EQ(FITPLOTS::WavelengthReplotBusy, 0);

  first->run->wavelengthsToPlot = {false, true};
  send(-1, 1);  // all runs: 260.0 nm is column 0 of run 2; run 3 has no wavelengths
  EXPECT_EQ(FITPLOTS::PlottedWavelength[1], 0);
  ASSERT_NE(screen.wavelengthDialogs().Dialog(1), nullptr);
  EXPECT_TRUE(screen.wavelengthDialogs().Dialog(1)->useForAllRuns);
  EXPECT_EQ(screen.wavelengthDialogs().Dialog(2), nullptr);
  first->useForAllRuns = true;
  send(0, 1);  // 280.0 nm for every run
  EXPECT_EQ(FITPLOTS::PlottedWavelength[0], 0);
  EXPECT_EQ(FITPLOTS::PlottedWavelength[1], 1);
  EXPECT_EQ(FITPLOTS::PlottedWavelength[2], -1);
  EXPECT_EQ(screen.wavelengthDialogs().Dialog(1)->run->wavelengthsToPlot, (std::vector<bool>{false, true, false}));
  brunvel::testing::Settle();
  brunvel::testing::Screenshot(menu, "fit_screen_wavelengths");

  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  send(70000, 1);
  EXPECT_EQ(answerer_.messages().back().text, "Only a single wavelength can be plotted at once.");
  EXPECT_EQ(FITPLOTS::PlottedWavelength[0], 0);
  send(-2, 1);
  send(0, 0);
  EXPECT_EQ(FITPLOTS::PlottedWavelength[0], -1);

  // A click on the second pane hides the first run's dialog and shows the second's.
  const std::vector<PixelRect> panes = PaneRects(FitScreenLayoutCompute(screen.width(), screen.height(),
                                                                        QFontMetrics(screen.font()).height(), 1.0)
                                                     .plotArea,
                                                 3);
  brunvel::testing::MouseClick(&screen, QPoint((panes[1].left + panes[1].right) / 2, (panes[1].top + panes[1].bottom) / 2));
  EXPECT_EQ(screen.selectedPane(), 1);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(screen.wavelengthDialogs().Dialog(1)->isVisible());

  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  screen.StopOrClose();
  EXPECT_EQ(screen.wavelengthDialogs().Dialog(0), nullptr);
  FITPLOTS::RESIDUALS_REPLOT = nullptr;
  for (size_t run = 0; run < tables.size(); ++run) {
    RUNINFO::ISMULTIWL(static_cast<int32_t>(run) + 1) = 0;
    RUNINFO::NWL(static_cast<int32_t>(run) + 1) = 0;
    FITPLOTS::RUNWAVELENGTHCOUNT[run] = 0;
    FITPLOTS::RunIsMultiWavelength[run] = 0;
    FITPLOTS::PlottedWavelength[run] = 0;
  }
  SCANDATA::WAVELENGTHS.deallocate();
}

// A paint with plots hands the residual data over once; a new sizing of the
// run data (33030) has it handed over again at the next paint.
TEST_F(FitScreenTest, ResidualDataIsHandedOverAgainAfterTheRunDataIsSized) {
  std::vector<bool> handed;  // whether each map handed over was empty (no fill yet)
  TheFitCompanionWindows().residualsDataSet = [&](const std::shared_ptr<const ResidualsSnapshot>& map) {
    handed.push_back(map == nullptr);
  };
  CMainMenu menu(*profile_);
  menu.resize(800, 600);
  menu.show();
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.headerLines()[0] == "Starting"; }, 5000));  // the thread runs
  screen.repaint();
  EXPECT_TRUE(handed.empty());  // no plots yet
  FitThreadInputs::plotsAvailable = 1;
  COMMON_UNCLASSIFIED::EQUILIBRIUMFITU = 1;
  FitProgressPost(0, 0);  // the plots are published at the fit's next post
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.engine().plots()->plotsReady; }, 5000));
  screen.repaint();
  screen.repaint();
  EXPECT_EQ(handed, std::vector<bool>{true});
  std::atomic<bool> sized{false};
  std::thread fit([&] {
    FitDataSizesSet(nullptr, nullptr, 0, 0, 0);  // waits for the interface
    sized = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return sized.load(); }, 5000));
  fit.join();
  screen.repaint();
  EXPECT_EQ(handed.size(), 2u);
  COMMON_UNCLASSIFIED::EQUILIBRIUMFITU = 0;
  TheFitCompanionWindows() = FitCompanionWindows{};
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
}

// The residuals window opened from the toolbar while a fit runs draws the
// map the fit's latest minimum posted. The held fit fills its map (two scans
// whose residuals rise from -1 at the meniscus to +1 at the base) and posts;
// the window opened then draws each row from black to white. At a second
// minimum the rows fall from +1 to -1: the window draws white to black. The
// map then changes without a post, and the window keeps the posted one.
TEST_F(FitScreenTest, TheResidualsWindowOpenedDuringAFitDrawsTheMapOfTheLatestMinimum) {
  InstallResidualsWindow();
  constexpr int kPoints = 21;
  std::atomic<bool> firstMinimum{false}, secondWanted{false}, secondMinimum{false};
  // Every row of the map from `from` at the meniscus to -`from` at the base.
  const auto mapFill = [](float from) {
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= kPoints; ++i)
        SCANDATA::RESIDPLOT(i, 1, j, 1) = from - 2.0f * from * static_cast<float>(i - 1) / (kPoints - 1);
    FITPLOTS::ResidualMapFills.fetch_add(1);
  };
  TheFitDriver() = [&](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
    FITINFO::EQUILIBRIUMFIT = 1;  // a row per scan
    COMMON_UNCLASSIFIED::EQUILIBRIUMFITU = 1;
    RUNINFO::NRUNS = 1;
    RUNINFO::NSCANS(1) = 2;
    for (int j = 1; j <= 2; ++j) {
      RUNINFO::NSTART(j, 1) = 1;
      RUNINFO::NCUTOFF(j, 1) = kPoints;
    }
    SCANDATA::RESIDPLOT.allocate(kPoints, 1, 2, 1);
    SCANDATA::RADII.allocate(kPoints, 2, 1);
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= kPoints; ++i) SCANDATA::RADII(i, j, 1) = 6.9 + 0.015 * (i - 1);
    FitThreadInputs::plotsAvailable = 1;
    mapFill(-1.0f);
    FitProgressPost(0, 0);  // the minimum's curves and map
    Flip(firstMinimum, true);
    WaitUntil([&] { return secondWanted || release_; });
    mapFill(1.0f);
    FitProgressPost(0, 0);
    mapFill(-1.0f);  // a later fill not yet posted
    Flip(secondMinimum, true);
    WaitReleasedOrStopped();
    status = 0;
  };
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  WaitUntil([&] { return firstMinimum.load(); });
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return screen.engine().plots()->plotsReady; }));
  screen.repaint();
  screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kResiduals))->trigger();
  CFitResidWindow* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<CFitResidWindow*>(top); found != nullptr && found->isVisible()) window = found;
  ASSERT_NE(window, nullptr);
  brunvel::testing::Settle();
  // Each scan's row: the colours at the meniscus and at the base.
  const auto rowEnds = [&](int row) {
    const QImage image = window->plot()->DataLayer();
    return std::make_pair(image.pixelColor(0, row), image.pixelColor(window->plot()->width - 1, row));
  };
  const QColor black(0, 0, 0), white(255, 255, 255);
  for (const int row : {0, 1}) EXPECT_EQ(rowEnds(row), std::make_pair(black, white)) << row;

  Flip(secondWanted, true);
  WaitUntil([&] { return secondMinimum.load(); });
  ASSERT_TRUE(brunvel::testing::SettleUntil([&] { return rowEnds(0) == std::make_pair(white, black); }));
  EXPECT_EQ(rowEnds(1), std::make_pair(white, black));
  screen.repaint();
  window->ReplotRequest();
  for (const int row : {0, 1}) EXPECT_EQ(rowEnds(row), std::make_pair(white, black)) << row;
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  window->hide();
  TheFitCompanionWindows() = FitCompanionWindows{};
  COMMON_UNCLASSIFIED::EQUILIBRIUMFITU = 0;
  FITINFO::EQUILIBRIUMFIT = 0;
}

// The fit input window lists the data rows and the output-files marker;
// command 32787 fills in the output files and shows it, then hides it; CLOSE hides it.
TEST_F(FitScreenTest, TheFitInputWindowListsTheDataAndOutputs) {
  const std::filesystem::path file = config_ / "cell1.abr";
  std::ofstream(file) << "x";
  // Written on 4 March 2026 at 09:05:07 local time: month and day show without a leading zero.
  std::tm modified{};
  modified.tm_year = 2026 - 1900, modified.tm_mon = 2, modified.tm_mday = 4;
  modified.tm_hour = 9, modified.tm_min = 5, modified.tm_sec = 7;
  modified.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&modified);
  const utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest&) {
    ControlScreenOutcome outcome;
    outcome.accepted = true;
    outcome.exitAction = 1;
    outcome.controlFilePath = "/data/fits/run.fit";
    ControlScreenRow row;
    row.file.DirAndNameSet(config_.path().string(), "cell1.abr");
    row.file.sourceKind = 8;
    row.description = "Sample 1";
    outcome.rows = {row};
    return outcome;
  };
  int written = 0;
  TheFitCompanionWindows().outputFilesListWrite = [&](QTreeWidget&, const std::vector<FitOutputFile>&) { ++written; };
  CMainMenu menu(*profile_);
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  ASSERT_NE(screen.inputWindow(), nullptr);
  QTreeWidget* list = screen.inputWindow()->list();
  EXPECT_EQ(list->objectName(), QString::number(CFitInputWindow::kInputList));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "cell1.abr");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "Sample 1");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "----- Output files");
  EXPECT_EQ(screen.runDescriptions()[0], "Sample 1");
  EXPECT_EQ(screen.runFileNames()[0], "cell1  Last modified 2026-3-4  09:05:07");

  QAction* command = screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kInputData));
  command->trigger();
  EXPECT_TRUE(screen.inputWindow()->isVisible());
  EXPECT_EQ(written, 1);
  brunvel::testing::Screenshot(*screen.inputWindow(), "fit_input_window");
  command->trigger();
  EXPECT_FALSE(screen.inputWindow()->isVisible());
  command->trigger();
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  screen.StopOrClose();
  EXPECT_FALSE(screen.inputWindow()->isVisible());
  TheFitCompanionWindows() = FitCompanionWindows{};
}

// A kinetic-calculator run shows one pane; Ctrl+C in the list copies its rows.
TEST_F(FitScreenTest, AKineticRunShowsOnePaneAndTheListCopiesItsRows) {
  // Twelve species decaying at different rates, with the calculator's legend
  // in columns of seven.
  constexpr int kPoints = 21;
  constexpr int kCurves = 12;
  std::vector<double> times(kPoints);
  std::vector<double> values(static_cast<size_t>(kPoints * kCurves));
  for (int i = 0; i < kPoints; ++i) times[static_cast<size_t>(i)] = 100.0 * i;
  for (int w = 0; w < kCurves; ++w)
    for (int i = 0; i < kPoints; ++i)
      values[static_cast<size_t>(w * kPoints + i)] = (1.0 + 0.1 * w) * std::exp(-(w + 1) * 2e-4 * times[static_cast<size_t>(i)]);
  std::vector<CalcLegendEntry> legends(kCurves);
  KINETICPLOT::CONCTIMECOURSEEXPORT = [&] {
    return ConcTimeCourseView{kPoints, kCurves, times.data(), values.data(), kCurves, legends.data()};
  };
  for (int s = 1; s <= kCurves; ++s) {
    CalcLegendEntry& entry = legends[static_cast<size_t>(s - 1)];
    const std::string name = "Species " + std::to_string(s);
    entry.text = std::u16string(name.begin(), name.end());
    entry.identifier = s - 1;
    entry.x = ((s - 1) / 7) * 200;
    entry.y = ((s - 1) % 7) * 18;
    int32_t width = 1;
    CalcCurveStyleSet(s - 1, entry.colour, entry.penStyle, width);
    entry.sampleOffset = 120;
    entry.sampleLength = 40;
  }
  std::pair<std::string, std::string> captions;
  TheFitCompanionWindows().scalingTextsSet = [&](const std::string& x, const std::string& y) { captions = {x, y}; };
  UNITTABLE::nFilesOpen = 5;  // files of an earlier fit
  style_.fitExpScreenPointSize = 2;
  style_.axisColor = 0x808080;
  style_.ticksColor = 0x000000;
  style_.gridTypeX = 1;
  style_.gridTypeY = 1;
  RUNINFO::NRUNS = 3;
  CMainMenu menu(*profile_);
  MenuChoose(menu, 'k');
  CFitScreen& screen = Screen(menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.parameterList()->topLevelItemCount() > 0; }, 5000));
  EXPECT_EQ(screen.panesShown(), 1);
  FitThreadInputs::plotsAvailable = 1;
  FitProgressPost(0, 0);  // the plots are published at the fit's next post
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.engine().plots()->plotsReady; }, 5000));
  screen.repaint();
  ASSERT_EQ(screen.legendBoxes().size(), static_cast<size_t>(kCurves));
  EXPECT_EQ(captions, std::make_pair(std::string("For time (x-axis), show"), std::string("For conc (y-axis), show")));
  EXPECT_EQ(UNITTABLE::nFilesOpen, 0);
  brunvel::testing::MouseClick(&screen, screen.legendBoxes()[2].center());  // the selected pane's legend
  EXPECT_EQ(screen.curveVisible()[2], 0);
  EXPECT_EQ(screen.curveVisible()[3], 1);
  brunvel::testing::Settle();
  brunvel::testing::Screenshot(menu, "fit_screen_kinetic_run");
  QGuiApplication::clipboard()->clear();
  brunvel::testing::KeyClick(screen.parameterList(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Name\tValue\tError\ns\t4.5\t0.1\n")) << copied.toStdString();
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  screen.StopOrClose();  // STOP shows every curve again
  EXPECT_EQ(screen.curveVisible()[2], 1);
  ASSERT_TRUE(WaitForMode(menu, 2));
  KINETICPLOT::CONCTIMECOURSEEXPORT = nullptr;
  TheFitCompanionWindows() = FitCompanionWindows{};
}

// A drag down over the header lines, then a click, reads the buffers again.
TEST_F(FitScreenTest, ADragDownOverTheHeaderThenAClickRefreshesTheScreen) {
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.headerLines()[0] == "Starting"; }, 5000));
  FITSTATUS::FITSTATUSLINE(2, "fresh", false);  // not posted: no refresh is wanted
  brunvel::testing::Settle();
  EXPECT_EQ(screen.headerLines()[1], "Starting");
  const int line = QFontMetrics(screen.font()).height();
  brunvel::testing::MouseDrag(&screen, QPoint(40, line / 2), QPoint(40, 3 * line + line / 2));
  brunvel::testing::MouseClick(&screen, QPoint(300, 300));
  EXPECT_EQ(screen.headerLines()[1], "fresh");
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
}

// The report's screen shot from the fit thread: the window comes to the
// front, the image is saved under the report's name with a letter from the
// second image on, its path goes back to the core and the STOP tip tells of
// it once; without a report path nothing is saved but the answer stays.
TEST_F(FitScreenTest, ImagesForTheReportAreNamedAfterItAndTheTipTellsOnce) {
  thePreferences.imageFormat = 2;  // PNG
  CMainMenu menu(*profile_);
  menu.resize(800, 600);
  menu.show();
  menu.repeatChoice = false;
  QTest::keyClick(&menu, 'f');
  CFitScreen& screen = Screen(menu);
  const std::string base = (config_ / "run_Report001").string();
  REPORTIMAGE::REPORTPATH = base + ".rtf";
  const auto send = [] {
    std::atomic<int32_t> answer{0};
    std::thread report([&] { answer = FitScreenImageForReport(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.load() != 0; }, 5000));
    report.join();
    return answer.load();
  };
  // A status line the core changed since its last post is in the image.
  const auto& header = screen.headerLines();
  ASSERT_TRUE(QTest::qWaitFor([&] { return header[0] == "Starting"; }, 5000));  // the driver's first lines
  {
    // Between two of the screen's refreshes the core changes its lines without a post.
    const auto heard = std::exchange(FitScreenPostHeard(), {});
    FITSTATUS::FITSTATUSLINE(3, "Jacobian col 3 of 3", false);
    FitScreenPostHeard() = heard;
  }
  EXPECT_EQ(send(), 23456);
  EXPECT_EQ(REPORTIMAGE::IMAGEPATH.trimmed(), base + ".PNG");
  EXPECT_TRUE(std::filesystem::exists(base + ".PNG"));
  EXPECT_EQ(header[2], "Jacobian col 3 of 3");
  EXPECT_EQ(send(), 23456);
  EXPECT_EQ(REPORTIMAGE::IMAGEPATH.trimmed(), base + "a.PNG");
  EXPECT_EQ(screen.imageCounter(), 2);

  // Shift-right-click on STOP saves a third.
  QTest::mouseClick(&screen, Qt::RightButton, Qt::ShiftModifier, screen.stopButtonRect().center());
  EXPECT_TRUE(std::filesystem::exists(base + "b.PNG"));
  const auto tipAt = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, screen.mapToGlobal(at));
    QApplication::sendEvent(&screen, &help);
    return QToolTip::text();
  };
  EXPECT_EQ(tipAt(screen.stopButtonRect().center()), QString::fromStdString("Screen saved as image in file\r\n" + base + "b.PNG"));
  EXPECT_TRUE(tipAt(screen.stopButtonRect().center()).startsWith("Left-click to stop fitting"));

  REPORTIMAGE::REPORTPATH.clear();
  EXPECT_EQ(send(), 23456);
  EXPECT_TRUE(REPORTIMAGE::IMAGEPATH.blank());
  EXPECT_EQ(screen.imageCounter(), 3);
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
}

// The cell data writer's progress drives the bar; the system menu's Close
// acts as STOP while the fit runs and as CLOSE after it; the cursor follows
// the parts of the face; the list shows black on the screen colour.
TEST_F(FitScreenTest, WriterProgressSystemCloseCursorsAndColours) {
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  QProgressBar* bar = screen.writeProgressBar();
  EXPECT_EQ(bar->objectName(), QString::number(CFitScreen::kWriteProgressBar));
  std::thread([] {
    CellDataWriteProgressPost(-1, 1);
  }).join();
  brunvel::testing::Settle();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 0);
  PostPrivateMessage(&screen, kCellWriteProgressMessage, -1, 40);
  PostPrivateMessage(&screen, kCellWriteProgressMessage, 12, 40);
  brunvel::testing::Settle();
  EXPECT_EQ(bar->maximum(), 39);
  EXPECT_EQ(bar->value(), 12);
  PostPrivateMessage(&screen, kCellWriteProgressMessage, -2, 0);
  brunvel::testing::Settle();
  EXPECT_FALSE(bar->isVisible());

  const QPalette colours = screen.parameterList()->palette();
  EXPECT_EQ(colours.color(QPalette::Base), QColor(160, 192, 255));
  EXPECT_EQ(colours.color(QPalette::Text), QColor(Qt::black));

  brunvel::testing::MouseMove(&screen, QPoint(screen.width() / 2, screen.height() / 2));  // a pane
  EXPECT_EQ(screen.cursor().shape(), Qt::ArrowCursor);
  brunvel::testing::MouseMove(&screen, QPoint(5, 2));  // the header's margin
  EXPECT_EQ(screen.cursor().shape(), Qt::IBeamCursor);
  QToolTip::hideText();
  brunvel::testing::MouseMove(&screen, screen.stopButtonRect().center());
  EXPECT_FALSE(screen.testAttribute(Qt::WA_SetCursor));
  EXPECT_TRUE(QToolTip::text().startsWith("Left-click to stop fitting"));  // at once, without the usual wait

  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  menu.close();
  EXPECT_EQ(answerer_.messages().back().text,
            "The fitting procedure will terminate immediately\n\nThe fit goes on until you answer.");
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.mode, 1);
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  menu.close();
  EXPECT_EQ(menu.mode, 0);
  EXPECT_TRUE(menu.isVisible());
}

// With the control screen's option to turn off the cursor changes, the fit
// screen keeps the window's own cursor everywhere.
TEST_F(FitScreenTest, TheCursorStaysWhenTheControlScreenTurnsItsChangesOff) {
  noCursorChanges_ = true;
  CMainMenu menu(*profile_);
  MenuChoose(menu);
  CFitScreen& screen = Screen(menu);
  for (const QPoint at : {QPoint(screen.width() / 2, screen.height() / 2), QPoint(5, 2)}) {
    brunvel::testing::MouseMove(&screen, at);
    EXPECT_FALSE(screen.testAttribute(Qt::WA_SetCursor)) << at.x() << "," << at.y();
  }
  Flip(release_, true);
  ASSERT_TRUE(WaitForMode(menu, 2));
  menu.close();
}

}  // namespace
