// A new user runs a script from the main menu: after simulating a velocity
// run on the control screen, a script written as the chooser's help shows
// (CR LF lines, a remark, a Windows path) loads that control file, doubles
// the loading concentration and simulates again. The scans it writes hold the
// same boundary with twice the plateau, since absorbance is proportional to
// concentration, and the fit it ran is kept as a numbered copy of the file.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_script.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_file.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kPlateauFrom = 7.05, kPlateauTo = 7.12;  // cm

// The fit screen closes itself a while after each scripted fit; the journey
// waits that pause out twice, at a tenth of a user's.
class ScriptJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    CFitScreen::scriptCloseDelayMs = pause_ / 10;
  }
  void TearDown() override {
    CFitScreen::scriptCloseDelayMs = pause_;
    JourneyTest::TearDown();
  }
  const int pause_ = CFitScreen::scriptCloseDelayMs;
};

TEST_F(ScriptJourney, JourneyAScriptSimulatesTheRunAgainAtTwiceTheLoading) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;

  // The control file the script loads: the user's simulation, stored and run once.
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "journey.abc");
    ControlScreenStart(screen);  // store control file and simulate
  });
  Press('F');
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 2; }, 120000)) << "the first simulation ends";
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 0; }, 10000));
  std::map<double, double> plateauAt;  // by ω²t
  std::set<fs::path> before;
  for (const fs::path& path : SimulatedScansFind(folder)) {
    const SimulatedScan scan = SimulatedScanRead(path);
    plateauAt[scan.w2t] = ScanMean(scan, kPlateauFrom, kPlateauTo);
    before.insert(path);
  }
  ASSERT_EQ(plateauAt.size(), 8u);
  // The next run may write its scans under the same names.
  for (const fs::path& path : before) fs::remove(path);

  std::ofstream(DataFolder() / "twice.abs", std::ios::binary)
      << "Brunvel script 1\r\n"
         "// the same run at twice the loading\r\n"
         "MENU FIT\r\n"
         "LOAD simulated\\journey.abc\r\n"
         "MODIFY L(1,1)=L(1,1)*2\r\n"
         "FIT\r\n";
  // As after any fit, the control screen opens again when the fit screen
  // closes; the script's steps need that.
  menu.repeatChoice = true;
  const QListWidget* rows = nullptr;
  const auto finished = [&] { return ScriptFinished(rows); };
  Press('S');
  ASSERT_FALSE(menu.scriptChooser.isNull());
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  // The script's control screen closes by its FIT line; shown again after
  // the fit, it finds the script finished, and the user closes it.
  const auto scriptRun = [&](const char* shot) {
    ScriptScreenClosesWhenFinished(finished);
    answerer_.nextFileAnswer((DataFolder() / "twice.abs").string());
    Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();  // Browse...
    Settle();
    Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->click();  // Run script
    rows = Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList);
    if (!QTest::qWaitFor([&] { return menu.mode == 0 && finished(); }, 180000)) {
      std::string state = "the script ends; mode " + std::to_string(menu.mode) + ", rows:";
      for (int i = 0; i < rows->count(); ++i) state += "\n  " + rows->item(i)->text().toStdString();
      for (const std::string& text : MessagesSinceStart()) state += "\nmessage: " + text;
      ADD_FAILURE() << state;
      return false;
    }
    Screenshot(chooser, shot);
    return true;
  };
  ASSERT_TRUE(scriptRun("journey_script_finished"));
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  // Run again, the script names its copy as before and replaces the copy its
  // first run stored, unasked: nobody is there to answer while it runs.
  for (const fs::path& path : SimulatedScansFind(folder)) fs::remove(path);
  rows = nullptr;
  ASSERT_TRUE(scriptRun("journey_script_finished_again"));
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  EXPECT_TRUE(fs::exists(folder / "journey_script001.abc")) << "the fit's numbered copy of the control file";
  const std::vector<fs::path> scans = SimulatedScansFind(folder);
  ASSERT_EQ(scans.size(), 8u);
  for (const fs::path& path : scans) {
    const SimulatedScan scan = SimulatedScanRead(path);
    ASSERT_EQ(plateauAt.count(scan.w2t), 1u) << path << " at the times of the first run";
    const double plateau = ScanMean(scan, kPlateauFrom, kPlateauTo);
    EXPECT_NEAR(plateau / plateauAt[scan.w2t], 2.0, 0.03) << path;
    EXPECT_NEAR(ScanMidpoint(scan, plateau), kSimulatedMeniscus * std::exp(kSimulatedS * scan.w2t), 0.01) << path;
  }
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
