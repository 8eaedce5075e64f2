// Under a real window manager a user simulates two runs into one folder from
// the fitting control screen: first eight scans at 40000 rpm, then three at
// 30000 rpm. The second run asks in the program's own box before it replaces
// the first run's scan set; the user clicks "Go back", which leaves the first
// run's files, then starts again and clicks "Overwrite". The preprocessor,
// given every scan file of the folder, reads one run of three scans at one
// speed.
#include <gtest/gtest.h>

#include <QPushButton>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_screen.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace simulation_shared_folder_window_manager_journey {

using namespace testing;
namespace fs = std::filesystem;

class SimulationSharedFolderWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The journeys' velocity run typed with the given speed and scan count, its
  // control file and cell data file named folder/name.abc and .abr.
  static void RunType(CFitParamsDlg& screen, const fs::path& folder, const std::string& name, const char* rpm,
                      const char* scans) {
    ShownByWindowManagerWait(screen);
    SimulationType(screen, folder / (name + ".abc"));
    QWidget& page = *screen.SimulationPage();
    Type(page, CFitSimulateDialog::kSpeedEdit, rpm);
    Type(page, CFitSimulateDialog::kTotalScansEdit, scans);
    Type(page, CFitSimulateDialog::kOutputFileEdit, (folder / (name + ".abr")).string().c_str());
    Settle();
  }

  // "Store control file and simulate" clicked; the scan-set question, when
  // it comes, answered by a click on `answer` in the program's own box.
  static BoxSeen StartClickAnswering(CFitParamsDlg& screen, const char* answer) {
    const RealBoxes boxes;
    BoxSeen asked;
    ChoiceBoxAnswer(answer, asked);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));
    WhenShownDropPending();
    return asked;
  }

  // Waits for the simulation's end on the fit screen and closes it.
  void SimulationEndWait(CMainMenu& menu) {
    ASSERT_TRUE(RunEnded(120000)) << "the simulation ends on the fit screen";
    UserClickAt(CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
    ASSERT_TRUE(SettleUntil([&] { return menu.mode == 0; })) << "the fit screen closes";
  }
};

TEST_F(SimulationSharedFolderWindowManagerJourney, JourneyOverwriteClickedLeavesTheFolderOneRunAtOneSpeed) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "shared";
  fs::create_directories(folder);
  std::ofstream(folder / "notes.txt") << "rotor 3";  // the user's own file shares the folder
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    RunType(screen, folder, "fast", "40000", "8");
    EXPECT_FALSE(StartClickAnswering(screen, "Overwrite").shown) << "nothing to replace the first time";
    if (screen.isVisible()) screen.done(QDialog::Rejected);  // a refused store ends the test's modal loop
  });
  UserKeys(menu, "f");
  ASSERT_NO_FATAL_FAILURE(SimulationEndWait(menu));
  const std::set<std::string> afterFirst = FileNamesIn(folder);

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    RunType(screen, folder, "slow", "30000", "3");
    const BoxSeen back = StartClickAnswering(screen, "Go back");
    ASSERT_TRUE(back.shown) << "the second run asks before it replaces the first one's scans";
    EXPECT_NE(back.text.find("(9 files, 00001.RAS to XLIinfo.RAS)"), std::string::npos) << back.text;
    EXPECT_TRUE(screen.isVisible()) << "\"Go back\" returns to the screen";
    std::set<std::string> kept = FileNamesIn(folder);
    kept.erase("slow.abc");  // a control file the store may have written before it asked
    EXPECT_EQ(kept, afterFirst) << "\"Go back\" leaves the first run's files";

    EXPECT_TRUE(StartClickAnswering(screen, "Overwrite").shown);
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_NO_FATAL_FAILURE(SimulationEndWait(menu));

  // Every scan file the folder holds, picked in the preprocessor's Browse.
  std::vector<std::string> picked;
  for (const fs::path& file : SimulatedScansFind(folder))
    if (file.extension() == ".RAS") picked.push_back(file.string());
  EXPECT_EQ(picked.size(), 3u);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    answerer_.nextFilesAnswer(picked);
    UserClick(*Child<QPushButton>(preprocessor, CPreprocessDlg::kCentrifugeBrowseButton));
    ASSERT_TRUE(SettleUntil([&] {
      return preprocessor.Engine().CurrentRun() != nullptr && !preprocessor.ReadUnderWay() &&
             !preprocessor.PlotRunning();
    }));
    const CellInfo& info = preprocessor.Engine().CurrentRun()->cellInfo;
    EXPECT_EQ(preprocessor.Engine().CurrentRun()->ScanCount(), 3) << "the second run's scans alone";
    EXPECT_EQ(static_cast<int>(info.nSpeeds), 1) << "one speed";
    EXPECT_EQ(info.speedForScans[0], 30000);
    UserKeys(preprocessor, "Escape");  // nothing changed: nothing to store
  });
  UserKeys(menu, "p");
  EXPECT_EQ(menu.mode, 0) << "the preprocessor closes";
}

}  // namespace simulation_shared_folder_window_manager_journey
}  // namespace brunvel
