// Under a real window manager, a new user reads on the fit screen how each
// job goes: while a job runs every status line says it runs, never that a
// job is complete, and once it ended the screen and the report say how. A
// fit runs to its end ("Fit complete"); the same fit again with the
// F-statistics limit search runs on the same screen, the user clicks STOP
// while the search runs and answers the question: the screen says the job
// was interrupted by the user, and the report keeps the fit's best values,
// says that the search was interrupted and never that the job completed; a
// simulation after them, stopped while it simulates, says so likewise. A
// kinetic calculation stopped by the user says so on the screen and in its
// report, after a calculation before it on the same screen said it
// completed. Each stopped job is held by the test at a point inside its
// work, so that it still runs when STOP is clicked, whatever the machine's
// speed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/progress_services.h"
#include "core/fit/fstatistics.h"
#include "core/kinetics/calculator_data.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/job_hold.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/error_est_params.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/limits_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitEndStatusWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {
 protected:
  CMainMenu& Menu() { return *App().mainWindow(); }
  CFitScreen& Screen() { return CFitScreen::Of(Menu()); }

  // The status the fit screen shows, every header line, while a job runs:
  // each says the job runs, none that a job ended.
  void RunningStatusCheck(const char* started) {
    ASSERT_EQ(Menu().mode, 1) << "the job runs";
    Settle();
    const std::array<std::string, 6>& lines = Screen().headerLines();
    EXPECT_TRUE(lines[0].starts_with(started)) << lines[0];
    for (const std::string& line : lines)
      for (const char* ended : {"complete", "interrupted"}) EXPECT_EQ(line.find(ended), std::string::npos) << line;
    Screenshot(Menu(), "journey_window_manager_job_running_" + ScreenName());
  }

  // STOP clicked on the fit screen, the question answered with OK in the
  // program's own box; then the job let go on to its end.
  void StopClick(JobHold& hold) {
    BoxSeen asked;
    {
      const RealBoxes boxes;
      BoxAnswer(QDialogButtonBox::Ok, asked);
      UserClickAt(Screen(), Screen().stopButtonRect().center());
    }
    EXPECT_TRUE(asked.text.starts_with("The fitting procedure will terminate immediately")) << asked.text;
    hold.Release();
    ASSERT_TRUE(SettleUntil([this] { return Menu().mode == 2; }, 120000)) << "the job ends after the stop";
  }

  // CLOSE clicked once the job ended: back to the menu.
  void CloseClick() {
    ASSERT_EQ(Menu().mode, 2);
    UserClickAt(Screen(), Screen().stopButtonRect().center());
    ASSERT_TRUE(SettleUntil([this] { return Menu().mode == 0; })) << "the fit screen closes";
  }

  // A job held inside its work is stopped: while it waits its status says
  // it runs ("started"); after STOP the screen's first line says it ended as
  // `ended`, and CLOSE goes back to the menu.
  void HeldJobStop(JobHold& hold, const std::string& started, const std::string& ended) {
    ASSERT_TRUE(SettleUntil([&] { return hold.Reached() || Menu().mode == 2; }, 120000));
    ASSERT_TRUE(hold.Reached()) << "the job ended before it reached its held point";
    RunningStatusCheck(started.c_str());
    StopClick(hold);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Screen().headerLines()[0].starts_with(ended + "   " + started)) << Screen().headerLines()[0];
    CloseClick();
  }

  // The report of the job: its line after the job says how it ended, and no
  // line says that anything completed.
  static std::string ReportEndCheck(const fs::path& folder, const std::string& stem, const std::string& ended) {
    const std::string report = JobReportText(folder, stem);
    EXPECT_FALSE(report.empty()) << stem;
    EXPECT_NE(report.find("\n" + ended + " at "), std::string::npos) << report;
    EXPECT_EQ(report.find("complete at "), std::string::npos) << report;
    return report;
  }

  // The control screen opened from the menu by its key, filled in by
  // `type`, its control file stored and the job started with the screen's
  // first button; a refused store ends the test's modal loop.
  void JobStart(const char* key, const std::function<void(CFitParamsDlg&)>& type) {
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      type(screen);
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    Menu().repeatChoice = false;
    UserKeys(Menu(), key);
  }

  // On the control screen: M of one ideal species fitted to the stored run
  // from a guess well off, with the F-statistics limit search of M when
  // asked for, stored as the control file named.
  void FitType(CFitParamsDlg& screen, const fs::path& stored, const fs::path& controlFile, bool limits) {
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Ideal");
    UserClick(*Child<QRadioButton>(screen, CFitParamsDlg::kAnalyzeRadio));
    QWidget& page = *screen.AnalysisPage();
    answerer_.nextFileAnswer(stored.string());
    UserClick(*Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton));
    Type(screen, MolecularBox(0), "18000");
    Type(screen, MolecularBox(1), "0.27");
    Type(screen, MolecularBox(2), "1");
    Type(page, 2800, "0.2");  // loading concentration
    Type(page, 3035, "0");    // y offset
    auto* mass = Child<QLineEdit>(screen, MolecularBox(0));
    if (mass->palette().color(QPalette::Text) != Qt::red) UserRightClick(*mass);  // M fitted
    if (limits) {
      WhenShown<CAdvancedParameters>([](CAdvancedParameters& sheet) {
        Child<QRadioButton>(*sheet.errorEstimation, CErrorEstParams::kFStatisticsRadio)->click();
        ClickOk(sheet);
      });
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kAdvancedButton));
      // M searched by F-statistics: its box's limits, by a shift-click.
      WhenShown<CLimitsDlg>([](CLimitsDlg& dialog) {
        Child<QCheckBox>(dialog, CLimitsDlg::kFStatisticsCheck)->click();
        ClickOk(dialog);
      });
      QTest::mousePress(mass, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
      QTest::mouseRelease(mass, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
      Settle();
    }
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
  }

  JobHold hold_;
};

TEST_F(FitEndStatusWindowManagerJourney,
       JourneyAFitItsStoppedLimitSearchAndAStoppedSimulationSayWhatHappenedOnScreenAndInTheReports) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "limits";
  fs::create_directories(experiment);
  const fs::path stored = EquilibriumRunPreprocessed(experiment, 20000.0, "limits");
  ASSERT_FALSE(stored.empty());
  // The limit search waits at its start until the test lets it go on; the
  // simulation waits at its first status line once it simulates (every line
  // is posted, so that the wait does not hang on the screen's refresh).
  const ScopedTable<std::function<void()>> pause{FStatPause()};
  FStatPause() = [this] { hold_.Wait(); };
  JobHold simulationHold;
  ProgressServices& services = progressServices();
  const ScopedTable<ProgressServices> restored{services};
  services.fitScreenShown = [] { return 1; };
  const ScopedTable<std::function<void(const JobStatusPost&)>> heardRestored{FitScreenPostHeard()};
  FitScreenPostHeard() = [&simulationHold, heard = FitScreenPostHeard()](const JobStatusPost& post) {
    if (QThread::currentThread() != QApplication::instance()->thread() && FITINFO::SIMULATION != 0 &&
        !simulationHold.Reached()) {
      FixedText<1000> line;
      FITSTATUS::FITSTATUSLINEGET(line, 3);  // the simulation's own line
      if (!line.trimmed().empty()) simulationHold.Wait();
    }
    heard(post);
  };
  const HeldJobEnd letGo(hold_, Menu());
  const HeldJobEnd simulationLetGo(simulationHold, Menu());

  // The fit runs to its end.
  JobStart("f", [&](CFitParamsDlg& screen) { FitType(screen, stored, experiment / "plain", false); });
  ASSERT_TRUE(SettleUntil([this] { return Menu().mode == 2; }, 120000)) << "the fit ends";
  EXPECT_TRUE(Screen().headerLines()[0].starts_with("Fit complete   Fitting started ")) << Screen().headerLines()[0];
  CloseClick();
  ASSERT_FALSE(HasFatalFailure());

  // The same fit with the limit search, on the same screen: while the search
  // runs the screen says the fit runs; STOP stops the search.
  JobStart("f", [&](CFitParamsDlg& screen) { FitType(screen, stored, experiment / "limits", true); });
  HeldJobStop(hold_, "Fitting started ", "Fit interrupted by user");
  ASSERT_FALSE(HasFatalFailure());

  // The fit itself ran to its end: its values are the best fit; the search
  // after it was interrupted, and nothing says the job completed.
  const std::string report = ReportEndCheck(experiment, "limits", "F-statistics interrupted by user");
  EXPECT_NE(report.find("\nName\tFixed value\tInitial value\tBest fit\tLimits (low - high)\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\tBest fit chi^2 = "), std::string::npos) << report;
  EXPECT_EQ(report.find("At the stop"), std::string::npos) << report;
  EXPECT_NE(report.find("\nF-statistics interrupted by user: the limits are those found before the stop\n"),
            std::string::npos)
      << report;

  // A simulation on the same screen after the fits says it runs while it
  // simulates; STOP ends it as interrupted on the screen and in its report.
  JobStart("f", [&](CFitParamsDlg& screen) { SimulationType(screen, experiment / "simulated"); });
  HeldJobStop(simulationHold, "Simulation started ", "Simulation interrupted by user");
  ASSERT_FALSE(HasFatalFailure());
  ReportEndCheck(experiment, "simulated", "Simulation interrupted by user");
}

TEST_F(FitEndStatusWindowManagerJourney, JourneyAKineticCalculationStoppedByTheUserSaysSoOnScreenAndInItsReport) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerWithMolarMassModelRecord());
  const fs::path folder = DataFolder() / "dimer";
  fs::create_directories(folder);
  // Once armed, the calculation waits when its time course has a point, as
  // it posts the point's line to the screen, until the test lets it go on.
  // Every line is posted, so that the wait does not hang on the screen's
  // refresh.
  std::atomic<bool> armed{false};
  ProgressServices& services = progressServices();
  const ScopedTable<ProgressServices> restored{services};
  services.fitScreenShown = [] { return 1; };
  const ScopedTable<std::function<void(const JobStatusPost&)>> heardRestored{FitScreenPostHeard()};
  FitScreenPostHeard() = [this, &armed, heard = FitScreenPostHeard()](const JobStatusPost& post) {
    const bool jobThread = QThread::currentThread() != QApplication::instance()->thread();
    if (armed && jobThread && FITINFO::KINETICCALCULATOR != 0 && EQUILIBRATEMODULE::CONCTCOUNT >= 1 && !hold_.Reached())
      hold_.Wait();
    heard(post);
  };
  const HeldJobEnd letGo(hold_, Menu());
  const auto calculate = [&](const char* name) {
    JobStart("k", [&](CFitParamsDlg& screen) {
      DimerKineticCalculationType(screen);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, (folder / name).string().c_str());
    });
  };

  // A calculation runs to its end; then another on the same screen is
  // stopped while it runs.
  calculate("dimer_kinetics");
  ASSERT_TRUE(SettleUntil([this] { return Menu().mode == 2; }, 120000)) << "the calculation ends";
  EXPECT_TRUE(Screen().headerLines()[0].starts_with("Calculation complete   Calculation started "))
      << Screen().headerLines()[0];
  CloseClick();
  ASSERT_FALSE(HasFatalFailure());
  armed = true;
  calculate("dimer_stopped");
  HeldJobStop(hold_, "Calculation started ", "Calculation interrupted by user");
  ASSERT_FALSE(HasFatalFailure());
  ReportEndCheck(folder, "dimer_stopped", "Kinetic calculation interrupted by user");
}

}  // namespace
}  // namespace brunvel
