// A user simulates two runs into one folder from the fitting control screen:
// first eight scans at 40000 rpm, then three at 30000 rpm, each named by the
// cell data file typed on the simulation page. The second run asks before it
// replaces the first run's scan set and leaves the folder holding its own
// three scans only, so the preprocessor can no longer read a run of both; a
// "Go back" leaves the first run's files as they were.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The speed the scan file's parameter line gives (its fourth field).
int ScanRpm(const fs::path& file) {
  std::istringstream lines(FileText(file));
  std::string description, kind, cell, temperature;
  int rpm = 0;
  std::getline(lines, description);
  lines >> kind >> cell >> temperature >> rpm;
  return rpm;
}

// The simulated scan files of the folder ("NNNNN.RAS"), in order.
std::vector<fs::path> RasScans(const fs::path& folder) {
  std::vector<fs::path> scans;
  for (const fs::path& file : SimulatedScansFind(folder))
    if (file.extension() == ".RAS") scans.push_back(file);
  return scans;
}

class SimulationSharedFolderJourney : public FitJourneyTest {
 protected:
  // Types the journeys' velocity run with the given speed and scan count, its
  // cell data file named on the simulation page.
  static void RunType(CFitParamsDlg& screen, const fs::path& controlFile, const fs::path& cellData, const char* rpm,
                      const char* scans) {
    SimulationType(screen, controlFile);
    QWidget& page = *screen.SimulationPage();
    Type(page, CFitSimulateDialog::kSpeedEdit, rpm);
    Type(page, CFitSimulateDialog::kTotalScansEdit, scans);
    Type(page, CFitSimulateDialog::kOutputFileEdit, cellData.string().c_str());
    Settle();
  }
  // Waits for the run's end and leaves the fit screen.
  void RunEndWait() {
    EXPECT_TRUE(RunEnded(120000)) << "the simulation ends";
    CMainMenu& menu = *App().mainWindow();
    QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.mode == 0; }, 10000)) << "the fit screen closes";
  }
};

TEST_F(SimulationSharedFolderJourney, JourneyTheNextRunReplacesTheEarlierRunsScanSetWholeAfterAsking) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "shared";
  fs::create_directories(folder);
  // A measured scan and a note of the user's share the folder.
  std::ofstream(folder / "00001.RA1", std::ios::binary) << "measured\r\n";
  std::ofstream(folder / "notes.txt") << "rotor 3";

  OnControlScreen([&](CFitParamsDlg& screen) {
    RunType(screen, folder / "fast.abc", folder / "fast.abr", "40000", "8");
    ControlScreenStart(screen);  // Store control file and simulate
  });
  RunEndWait();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(RasScans(folder).size(), 8u);
  const std::set<std::string> afterFirst = FileNamesIn(folder);
  EXPECT_TRUE(answerer_.choices().empty()) << "nothing to replace the first time";

  OnControlScreen([&](CFitParamsDlg& screen) {
    RunType(screen, folder / "slow.abc", folder / "slow.abr", "30000", "3");
    auto* start = Child<QPushButton>(screen, 1);  // Store control file and simulate
    // The run asks; "Go back" keeps the screen and the first run's files.
    answerer_.nextChoiceAnswer({1});
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !answerer_.choices().empty(); });
    Settle();
    EXPECT_TRUE(screen.isVisible()) << "Go back returns to the screen";
    ASSERT_EQ(answerer_.choices().size(), 1u);
    const ChoiceRequest question = answerer_.choices().back();
    EXPECT_EQ(question.caption, "Writing simulation output scan files");
    ASSERT_FALSE(question.texts.empty());
    EXPECT_NE(question.texts[0].find("(9 files, 00001.RAS to XLIinfo.RAS)"), std::string::npos) << question.texts[0];
    ASSERT_GE(question.buttons.size(), 2u);
    EXPECT_EQ(question.buttons[0], "Overwrite");
    EXPECT_EQ(question.buttons[1], "Go back");
    std::set<std::string> kept = FileNamesIn(folder);
    kept.erase("slow.abc");  // a control file the store may have written before it asked
    EXPECT_EQ(kept, afterFirst);
    for (const fs::path& scan : RasScans(folder)) EXPECT_EQ(ScanRpm(scan), 40000) << scan;
    // Asked again, "Overwrite".
    answerer_.nextChoiceAnswer({0});
    ControlScreenStart(screen);
  });
  RunEndWait();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(answerer_.choices().size(), 2u);

  // The folder holds the second run's three scans and its own information
  // file, both cell data files and the user's own files.
  const std::vector<fs::path> scans = RasScans(folder);
  ASSERT_EQ(scans.size(), 3u);
  for (const fs::path& scan : scans) EXPECT_EQ(ScanRpm(scan), 30000) << scan;
  EXPECT_NE(FileText(folder / "XLIinfo.RAS").find("    3 scans"), std::string::npos);
  EXPECT_NE(FileText(folder / "XLIinfo.RAS").find("slow.abc"), std::string::npos);
  for (const char* name : {"fast.abr", "slow.abr", "00001.RA1", "notes.txt"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_EQ(FileText(folder / "00001.RA1"), "measured\r\n");
}

}  // namespace
}  // namespace brunvel
