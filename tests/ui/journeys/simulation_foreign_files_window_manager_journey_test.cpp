// Under a real window manager a user simulates an interference run into a
// folder of their own that is no run folder: a cell data file they name as
// the run's output, two measured scan files (one of them named as the run's
// first scan) and a note. "Overwrite" answers for the cell data file alone, in
// one box. The run asks, naming the file, before it would write over the
// user's scan file; "Stop" leaves the folder exactly as it was, so that the
// same run started again asks again. Answered "Overwrite" the second time,
// the run replaces those two files only: the other scan file and the note
// keep their bytes. A run stopped at a file of the user's says which files
// it removed and which it left holding simulated data; and the user's
// "Overwrite" answers for its own run only.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace simulation_foreign_files_window_manager_journey {

using namespace testing;
namespace fs = std::filesystem;

const std::map<std::string, std::string> kUserFiles = {
    {"foreign.abr", "my own cell data, not a simulation's\n"},
    {"00001.IPS", "Measured run, cell 2\nP 2 20.0 40000     1200 0.1234E+10 660 1\n6.0012 0.0013\n"},
    {"00077.IPS", "Measured run, cell 2\nP 2 20.0 40000    92400 0.9876E+11 660 1\n6.0021 1.2345\n"},
    {"notes.txt", "rotor 3, cell 2\n"},
};

// The user's folder with two measured scans named as the run's first two.
const std::map<std::string, std::string> kTwoScansOfTheUser = {
    {"foreign.abr", kUserFiles.at("foreign.abr")},
    {"00001.IPS", kUserFiles.at("00001.IPS")},
    {"00002.IPS", "Measured run, cell 2\nP 2 20.0 40000     2400 0.2468E+10 660 1\n6.0015 0.0029\n"},
    {"notes.txt", kUserFiles.at("notes.txt")},
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SimulationForeignFilesWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The program started with the one-species model, the user's files put in
  // UsersFolder() and the main menu shown by the window manager.
  void UsersFolderStart(const std::map<std::string, std::string>& files) {
    ASSERT_TRUE(Start());
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    FilesPut(UsersFolder(), files);
    fs::create_directories(DataFolder() / "controls");
    App().mainWindow()->repeatChoice = false;
    ShownByWindowManagerWait(*App().mainWindow());
  }
  fs::path UsersFolder() { return DataFolder() / "mine"; }

  // The journeys' velocity run typed as interference, its control file
  // apart, its cell data file output named as the user's foreign.abr;
  // "Store control file and simulate" clicked, the boxes that come answered
  // with `answers` in turn (and OK); the run's end is awaited and its screen
  // closed. The boxes shown are kept in boxes.
  void InterferenceRunSimulate(CMainMenu& menu, const fs::path& folder, const std::string& controlName,
                               std::optional<BoxesAnswered>& boxes, const std::vector<QString>& answers) {
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      SimulationType(screen, DataFolder() / "controls" / controlName);
      QWidget& page = *screen.SimulationPage();
      UserClick(*Child<QRadioButton>(page, CFitSimulateDialog::kInterferenceRadio));
      Type(page, CFitSimulateDialog::kOutputFileEdit, (folder / "foreign.abr").string().c_str());
      Settle();
      boxes.emplace(answers);
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));
      if (screen.isVisible()) screen.done(QDialog::Rejected);  // a refused store ends the test's modal loop
    });
    UserKeys(menu, "f");
    ASSERT_TRUE(RunEnded(120000)) << "the simulation ends on the fit screen";
    UserClickAt(CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
    ASSERT_TRUE(SettleUntil([&] { return menu.mode == 0; })) << "the fit screen closes";
  }
};

TEST_F(SimulationForeignFilesWindowManagerJourney, JourneyARunIntoAFolderOfTheUsersReplacesOnlyWhatTheUserAllowed) {
  UsersFolderStart(kUserFiles);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path folder = UsersFolder();
  CMainMenu& menu = *App().mainWindow();

  std::optional<BoxesAnswered> boxes;
  InterferenceRunSimulate(menu, folder, "first.abc", boxes, {"Overwrite", "Stop"});
  ASSERT_FALSE(HasFatalFailure());
  std::vector<BoxSeen> choices = boxes->choices();
  ASSERT_EQ(choices.size(), 2u) << "the cell data file's question, then the scan file's";
  EXPECT_NE(choices[0].text.find("foreign.abr"), std::string::npos) << choices[0].text;
  EXPECT_NE(choices[1].text.find((folder / "00001.IPS").string()), std::string::npos) << choices[1].text;
  for (const BoxSeen& message : boxes->messages())
    EXPECT_EQ(message.text.find("already exists"), std::string::npos) << "asked once: " << message.text;
  boxes.reset();
  EXPECT_EQ(FilesIn(folder), kUserFiles) << "a stopped run leaves the folder as it was";

  InterferenceRunSimulate(menu, folder, "second.abc", boxes, {"Overwrite", "Overwrite"});
  ASSERT_FALSE(HasFatalFailure());
  choices = boxes->choices();
  ASSERT_EQ(choices.size(), 2u) << "nothing of the first run counts as the program's own";
  EXPECT_NE(choices[1].text.find((folder / "00001.IPS").string()), std::string::npos) << choices[1].text;
  for (const BoxSeen& message : boxes->messages()) ADD_FAILURE() << "no message: " << message.text;
  boxes.reset();
  const std::map<std::string, std::string> after = FilesIn(folder);
  for (const char* kept : {"00077.IPS", "notes.txt"}) {
    ASSERT_TRUE(after.count(kept)) << kept << " is the user's and stays";
    EXPECT_EQ(after.at(kept), kUserFiles.at(kept)) << kept;
  }
  for (const char* replaced : {"00001.IPS", "foreign.abr"}) {
    ASSERT_TRUE(after.count(replaced)) << replaced;
    EXPECT_NE(after.at(replaced), kUserFiles.at(replaced)) << replaced << " was replaced as the user allowed";
  }
  EXPECT_TRUE(after.count("00008.IPS")) << "the run wrote its eight scans";
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad((folder / "foreign.abr").string(), false, false, false, false, tags, run, status, nullptr),
            0);
  EXPECT_EQ(run->ScanCount(), 8) << "the cell data file holds the simulated run";
}

// The user lets the run write over their first scan, then stops it at their
// second: the message tells which file the run made new and removed, and
// that the first scan, written over as the user allowed, now holds
// simulated data.
TEST_F(SimulationForeignFilesWindowManagerJourney, JourneyARunStoppedAtAFileOfTheUsersSaysWhatBecameOfTheFilesItWrote) {
  UsersFolderStart(kTwoScansOfTheUser);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path folder = UsersFolder();
  CMainMenu& menu = *App().mainWindow();

  std::optional<BoxesAnswered> boxes;
  InterferenceRunSimulate(menu, folder, "first.abc", boxes, {"Overwrite", "Overwrite", "Stop"});
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<BoxSeen> choices = boxes->choices();
  ASSERT_EQ(choices.size(), 3u) << "the cell data file's question, then each scan file's";
  EXPECT_NE(choices[2].text.find((folder / "00002.IPS").string()), std::string::npos) << choices[2].text;
  const std::string told = "The simulated file " + (folder / "00002.IPS").string() +
                           " would replace a file that no simulation wrote; the simulation was stopped there. The "
                           "files it had made new were removed: XLIinfo.IPS in " +
                           folder.string() +
                           ". These files it had written over with your agreement keep the simulated data: "
                           "00001.IPS in " +
                           folder.string() + ".";
  const std::vector<BoxSeen> messages = boxes->messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [&told](const BoxSeen& box) { return box.text.find(told) != std::string::npos; }))
      << "told: " << (messages.empty() ? std::string("nothing") : messages.front().text);
  boxes.reset();
  const std::map<std::string, std::string> after = FilesIn(folder);
  EXPECT_FALSE(after.count("XLIinfo.IPS")) << "the file the run made new is gone";
  ASSERT_TRUE(after.count("00001.IPS"));
  EXPECT_NE(after.at("00001.IPS"), kTwoScansOfTheUser.at("00001.IPS")) << "it holds the simulated scan";
  for (const char* kept : {"00002.IPS", "foreign.abr", "notes.txt"}) {
    ASSERT_TRUE(after.count(kept)) << kept;
    EXPECT_EQ(after.at(kept), kTwoScansOfTheUser.at(kept)) << kept;
  }
}

// The user lets a run write over their first scan. Afterwards they put their
// scan back from their archive, where the same file is kept under a second
// name (a hard link). A later run, of another control file, asks again before
// it writes over it: the first "Overwrite" was for the first run alone.
TEST_F(SimulationForeignFilesWindowManagerJourney, JourneyAnOverwriteAnswersForItsOwnRunAlone) {
  UsersFolderStart(kUserFiles);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path folder = UsersFolder();
  const fs::path archive = DataFolder() / "archive";
  fs::create_directories(archive);
  fs::create_hard_link(folder / "00001.IPS", archive / "00001.IPS");
  CMainMenu& menu = *App().mainWindow();

  std::optional<BoxesAnswered> boxes;
  InterferenceRunSimulate(menu, folder, "first.abc", boxes, {"Overwrite", "Overwrite"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(boxes->choices().size(), 2u) << "the cell data file's question, then the scan file's";
  boxes.reset();
  ASSERT_NE(FileText(folder / "00001.IPS"), kUserFiles.at("00001.IPS")) << "the first run wrote over it";

  fs::remove(folder / "00001.IPS");
  fs::create_hard_link(archive / "00001.IPS", folder / "00001.IPS");
  InterferenceRunSimulate(menu, folder, "second.abc", boxes, {"Overwrite", "Stop"});
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<BoxSeen> choices = boxes->choices();
  ASSERT_EQ(choices.size(), 2u) << "the scan file put back is asked about again";
  EXPECT_NE(choices[1].text.find((folder / "00001.IPS").string()), std::string::npos) << choices[1].text;
  boxes.reset();
  EXPECT_EQ(FileText(folder / "00001.IPS"), kUserFiles.at("00001.IPS")) << "the user's scan keeps its bytes";
}

}  // namespace simulation_foreign_files_window_manager_journey
}  // namespace brunvel
