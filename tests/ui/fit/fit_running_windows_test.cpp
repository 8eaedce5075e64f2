// The running-fit windows reached from a real fit screen: made at its set-up,
// toggled from its toolbar, the Claverie window prepared once per set-up, the
// F-statistics list fed from the status table and the plot shown by the
// core's request, plot-appearance changes reaching the main window, and every
// window hidden when the fit screen closes.
#include "ui/fit/fit_running_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/services/progress_services.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/kinetics/calculator_data.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/fit/fit_clavsim_window.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_fstat_plot_window.h"
#include "ui/fit/fit_fstat_window.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/fit/fit_screen.h"
#include "ui/fit/fit_thread.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using COMMON_UNCLASSIFIED::STOPWANTED;

// Runs the fit screen with a stubbed control screen and fit driver, so a key press on the main
// menu starts a fit at once and toolbar commands can be triggered while its thread is still busy.
// The driver writes one table row and one status line, then holds until release_ or STOPWANTED is
// set, which lets a test look at the windows mid-fit. SetUp replaces process-wide tables and
// TearDown puts them back, so tests do not see each other's entries. A test that starts a fit ends
// it with FitEndAndClose.
class RunningWindows : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    companions_ = TheFitCompanionWindows();
    thePreferences.configurationIncomplete = false;
    // Emptied before the install calls, so that what they enter survives; the two stubs below are
    // then set on top.
    TheMainWorkflows() = MainWorkflows{};
    InstallFitScreen();
    InstallRunningFitWindows();
    TheMainWorkflows().controlScreen = [](const WorkflowContext&, const ControlScreenRequest&) {
      ControlScreenOutcome outcome;
      outcome.accepted = true;
      outcome.exitAction = 1;
      outcome.controlFilePath = "/data/fits/run.fit";
      return outcome;
    };
    TheMainWorkflows().reactionTimeCourse = [this](const ReactionTimeCourse& course) { courses_.push_back(course); };
    TheFitDriver() = [this](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
      // The second tab-separated field, "Low", is the text the F-statistics test looks for in
      // column 1 of the list.
      FSTATTABLE::StatusTableSet("k1\tLow\t16\t2\n");
      FITSTATUS::FITSTATUSLINE(0, "Starting", true);
      while (STOPWANTED == 0 && !release_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      status = 0;
    };
  }
  void TearDown() override {
    // Comes first so that a driver still in its loop can leave it before the tables are put back.
    release_ = true;
    TheFitDriver() = driver_;
    STOPWANTED = 0;
    FSTATTABLE::StatusTableSet("");
    TheMainWorkflows() = workflows_;
    InstallFitScreen();
    TheFitCompanionWindows() = companions_;
    thePreferences = *saved_;
    ShellTest::TearDown();
  }
  // A fit started from the menu, which ends when released.
  CFitScreen& FitStart(CMainMenu& menu, char key = 'f') {
    // Cleared before the key press: FitEndAndClose leaves it true, and a second fit in the same
    // test would otherwise end at once.
    release_ = false;
    QTest::keyClick(&menu, key);
    return CFitScreen::Of(menu);
  }
  void FitEndAndClose(CMainMenu& menu, CFitScreen& screen) {
    release_ = true;
    // StopOrClose closes the screen only once the fit is over (mode 2); while it runs, the same
    // call asks whether to stop. A failed wait returns from this helper only, not from the calling
    // test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 2; }, 5000));
    screen.StopOrClose();
  }
  static void Command(CFitScreen& screen, int id) {
    // Toolbar actions carry their command number in decimal as object name, which is what makes
    // this lookup work.
    QAction* action = screen.toolbar()->findChild<QAction*>(QString::number(id));
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
  }

  std::unique_ptr<PreferenceSet> saved_;
  // Initialised when the fixture is constructed, before SetUp empties the table, so it holds the
  // entries from before the test.
  const MainWorkflows workflows_ = TheMainWorkflows();  // the process's, put back after the test
  const FitDriver driver_ = TheFitDriver();  // likewise
  FitCompanionWindows companions_;
  // Written by the test's thread and read by the driver on the fit thread, hence atomic.
  std::atomic<bool> release_{false};
  std::vector<ReactionTimeCourse> courses_;
};

TEST_F(RunningWindows, ClaverieWindowIsPreparedOnItsFirstShowAfterEachSetUp) {
  CMainMenu menu(*profile_);
  menu.show();
  // Keeps the close at the end from opening the control screen again.
  menu.repeatChoice = false;
  CFitScreen& screen = FitStart(menu);
  CFitClavsimWindow* claverie = RunningClaverieWindow();
  ASSERT_NE(claverie, nullptr);
  EXPECT_EQ(claverie->parentWidget(), &menu);
  EXPECT_FALSE(claverie->isVisible());
  EXPECT_FALSE(claverie->modeChosen());

  Command(screen, 32788);
  EXPECT_TRUE(claverie->isVisible());
  EXPECT_TRUE(claverie->modeChosen());
  EXPECT_FALSE(claverie->runList()->isHidden());
  // This row is a marker: it survives hiding and showing within one fit (count 1), and is gone
  // after the next fit's first show (count 0), which proves when the window is prepared.
  claverie->StepAppend({"1", "2.0", "10", "0", "0", "10", "0"});
  Command(screen, 32788);
  EXPECT_FALSE(claverie->isVisible());
  Command(screen, 32788);  // shown again in the same fit: not prepared again
  EXPECT_EQ(claverie->runList()->topLevelItemCount(), 1);

  FitEndAndClose(menu, screen);
  EXPECT_FALSE(claverie->isVisible());
  FitStart(menu);
  EXPECT_EQ(RunningClaverieWindow(), claverie);  // made once
  // The window is the same object, but the new set-up has cleared its prepared state; the command
  // below prepares it afresh.
  EXPECT_FALSE(claverie->modeChosen());
  Command(screen, 32788);
  EXPECT_EQ(claverie->runList()->topLevelItemCount(), 0);
  FitEndAndClose(menu, screen);
}

TEST_F(RunningWindows, FStatisticsWindowsFollowTheTableAndTheCore) {
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  CFitScreen& screen = FitStart(menu);
  CFitFStatWindow* list = RunningFStatWindow();
  CFitFStatPlotWindow* plot = RunningFStatPlotWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(plot, nullptr);
  Command(screen, 32789);
  EXPECT_TRUE(list->isVisible());
  // The table is filled on the fit thread, so the row may arrive only after the interface has
  // served its events.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->list()->topLevelItemCount() == 1; }, 5000));
  EXPECT_EQ(list->list()->topLevelItem(0)->text(1), "Low");

  EXPECT_FALSE(plot->isVisible());
  // The join blocks the interface thread, so the request must return without waiting for it; the
  // plot appears once the wait below serves events.
  std::thread([] { progressServices().fstatWindowShow(); }).join();  // asked from the fit thread
  ASSERT_TRUE(QTest::qWaitFor([&] { return plot->isVisible(); }, 5000));
  EXPECT_EQ(list->showPlotButton()->text(), "Show plot");
  EXPECT_EQ(TheFitCompanionWindows().fstatPlotTarget().plot, plot->plot());

  Command(screen, 32789);
  EXPECT_FALSE(list->isVisible());
  FitEndAndClose(menu, screen);
  EXPECT_FALSE(plot->isVisible());
}

TEST_F(RunningWindows, PlotAppearanceChangesTheMainWindowsSettings) {
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  CFitScreen& screen = FitStart(menu);
  CFitGridWindow* grid = RunningGridWindow();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->isVisible());
  Command(screen, 32794);
  EXPECT_TRUE(grid->isVisible());
  // The buttons are offset from 0 and the style's grid types count from 1, so the second button
  // (offset 1) gives type 2.
  testing::Child<QRadioButton>(*grid, CFitGridWindow::kXGridFirst + 1)->click();
  EXPECT_EQ(menu.fitScreenStyle.gridTypeX, 2);
  Command(screen, 32794);
  EXPECT_FALSE(grid->isVisible());
  FitEndAndClose(menu, screen);
}

TEST_F(RunningWindows, KineticRangeGoesToTheMainWindowAsARecord) {
  CMainMenu menu(*profile_);
  menu.show();
  menu.repeatChoice = false;
  CFitScreen& screen = FitStart(menu, 'k');
  CFitGridWindow* grid = RunningGridWindow();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());  // the kinetic calculator shows it at once
  grid->RunTimeSet(200.0);
  testing::Child<QLineEdit>(*grid, CFitGridWindow::kEndTimeEdit)->setText("50");
  testing::Child<QLineEdit>(*grid, CFitGridWindow::kPointsEdit)->setText("300");
  grid->OnKineticRangeGo();
  // Serves events until the workflow stub has stored the course, so that courses_[0] exists when
  // it is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !courses_.empty(); }, 5000));
  EXPECT_EQ(courses_[0].points, 300);
  EXPECT_EQ(courses_[0].start, 0.0);
  EXPECT_DOUBLE_EQ(courses_[0].end, 25.0);
  FitEndAndClose(menu, screen);
  EXPECT_FALSE(grid->isVisible());
}

}  // namespace
TEST(RunningWindowsInstall, TheKineticCalculatorsCourseReachesItsPlot) {
  // What the calculator left: two points of one species.
  EQUILIBRATEMODULE::CONCTIMESALLOC(2);
  EQUILIBRATEMODULE::CONCVALUESALLOC(2, 1);
  EQUILIBRATEMODULE::CONCTCOUNT = 2;
  EQUILIBRATEMODULE::CONCTNSPECIES = 1;
  EQUILIBRATEMODULE::CONCTIMES(1) = 0.0, EQUILIBRATEMODULE::CONCTIMES(2) = 10.0;
  EQUILIBRATEMODULE::CONCVALUES(1, 1) = 1e-5, EQUILIBRATEMODULE::CONCVALUES(2, 1) = 4e-6;
  ASSERT_TRUE(KINETICPLOT::CONCTIMECOURSEEXPORT) << "the plot's source is installed with the running windows";
  // The core's arrays are indexed from 1 and the view's pointers from 0: CONCTIMES(2) is times[1],
  // and CONCVALUES(2, 1) is values[1].
  const brunvel::ConcTimeCourseView view = KINETICPLOT::CONCTIMECOURSEEXPORT();
  ASSERT_EQ(view.points, 2);
  EXPECT_EQ(view.times[1], 10.0);
  EXPECT_EQ(view.values[1], 4e-6);
}

}  // namespace brunvel
