// Under a real window manager a user keeps a control file in the experiment
// folder expD of the user data directory, then looks at another run's scans
// in the preprocessor (a data root of its own, dataC, which the scan pick
// makes the data root in use). A script written as the chooser's help shows
// ("LOAD expD/Dch3eq.abc") loads the file from the user data directory; a
// script whose LOAD names a file that is not there stops at that line with
// one message, and its FIT never runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "models/model_file.h"
#include "screens/shell/script_line_failure.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_playback.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ScriptLoadWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The script chosen in the chooser with its Browse button and run with
  // "Run script"; the control screen that its MENU FIT opens is handed to
  // onScreen, which closes it.
  void ScriptRun(const fs::path& script, std::function<void(CFitParamsDlg&)> onScreen) {
    CMainMenu& menu = *App().mainWindow();
    if (menu.scriptChooser.isNull()) UserKeys(menu, "s");
    ASSERT_TRUE(SettleUntil([&] { return !menu.scriptChooser.isNull(); }));
    CScriptSelectDlg& chooser = *menu.scriptChooser;
    // The chooser, behind the main menu once a script's screen has closed,
    // comes to the front as the user brings it there.
    chooser.raise();
    chooser.activateWindow();
    ShownByWindowManagerWait(chooser);
    ActiveWait(chooser);
    const int64_t started = TheScriptPlayback().started;
    answerer_.nextFileAnswer(script.string());
    UserClick(*Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton));
    ASSERT_TRUE(SettleUntil([&] { return TheScriptPlayback().started > started; })) << "the script is loaded";
    bool shown = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      shown = true;
      onScreen(screen);
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    UserClick(*Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton));
    EXPECT_TRUE(SettleUntil([&] { return shown && menu.mode == 0; }, 60000)) << "MENU FIT opened the control screen";
  }

  // The control file stored from the control screen opened from the main
  // menu: the model chosen, its molar mass typed, the file's name typed.
  void StoreFor(const char* model, const char* mass, const fs::path& controlFile) {
    fs::create_directories(controlFile.parent_path());
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      UserChoose(*Child<QComboBox>(screen, kModelCombo), model);
      QLineEdit& box = *Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);
      UserClick(box);
      UserKeys(screen, "ctrl+a");
      UserType(screen, mass);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
      EXPECT_TRUE(SettleUntil([&] { return fs::exists(controlFile); })) << "the control file is stored";
      screen.done(QDialog::Rejected);
    });
    UserKeys(*App().mainWindow(), "f");
    ASSERT_TRUE(fs::exists(controlFile));
  }
};

TEST_F(ScriptLoadWindowManagerJourney, JourneyAScriptLoadsFromTheUserDataDirectoryOrStopsAtTheLoad) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path controlFile = DataFolder() / "expD" / "Dch3eq.abc";
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  StoreFor("Ideal", "24680", controlFile);

  // Another run's scans, in the instrument's dated folders of another data root.
  const fs::path otherRun = Home() / "dataC" / "expX" / "121526" / "080000";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(otherRun);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    dialog.done(QDialog::Rejected);
  });
  Press('P');
  ASSERT_EQ(thePreferences.actualPathData, (Home() / "dataC").string()) << "the pick moved the data root in use";
  const size_t messagesBefore = MessagesSinceStart().size();

  const fs::path good = DataFolder() / "load.abs";
  std::ofstream(good, std::ios::binary) << "Brunvel script 1\n"
                                           "MENU FIT\n"
                                           "LOAD expD/Dch3eq.abc   // the file of the help's example\n";
  ScriptRun(good, [&](CFitParamsDlg& screen) {
    // Loaded, and named as the script's numbered copy, so that a FIT would not overwrite the file.
    const fs::path copy = controlFile.parent_path() / "Dch3eq_script001.abc";
    EXPECT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == copy.string(); }))
        << "loaded: " << screen.Record().controlFilePath;
    EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->currentText(), "Ideal");
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "24680");
  });
  EXPECT_EQ(MessagesSinceStart().size(), messagesBefore) << MessagesSinceStart().back();

  const fs::path bad = DataFolder() / "missing.abs";
  std::ofstream(bad, std::ios::binary) << "Brunvel script 1\n"
                                          "MENU FIT\n"
                                          "LOAD expD/Dch3eqq.abc\n"
                                          "FIT\n";
  bool stayed = false;
  ScriptRun(bad, [&](CFitParamsDlg& screen) {
    ASSERT_TRUE(SettleUntil([&] { return MessagesSinceStart().size() > messagesBefore; }))
        << "the failed LOAD says so";
    stayed = screen.isVisible();
    EXPECT_TRUE(screen.Record().controlFilePath.empty()) << "nothing was loaded";
  });
  EXPECT_TRUE(stayed) << "the FIT after the failed LOAD did not run";
  const std::vector<std::string> messages = MessagesSinceStart();
  ASSERT_EQ(messages.size(), messagesBefore + 1) << "one message, and nothing after it";
  const std::string& said = messages.back();
  EXPECT_NE(said.find("Script line 3 could not be run"), std::string::npos) << said;
  EXPECT_NE(said.find("LOAD expD/Dch3eqq.abc"), std::string::npos) << said;
  EXPECT_NE(said.find("There is no control file " + (DataFolder() / "expD" / "Dch3eqq.abc").string()),
            std::string::npos)
      << said;
  menu.scriptChooser->close();
  Settle();
}

// A LOAD of a file that is there but that the reader refuses (a file of
// notes, not a control file; a control file whose model has left the model
// file) stops the script at that line with one box: the script's, naming
// line and file, with the reader's reason in it. A file that is no control
// file is refused also after an earlier LOAD chose a model, so the FIT after
// it never runs on the file loaded before.
TEST_F(ScriptLoadWindowManagerJourney, JourneyALoadThatTheReaderRefusesStopsTheScriptWithOneBox) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  ModelAdd(IdealSpeciesModelRecord("Gone ideal"));
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  const fs::path folder = DataFolder() / "expD";
  StoreFor("Ideal", "24680", folder / "Dch3eq.abc");
  StoreFor("Gone ideal", "13579", folder / "gone.abc");
  // The model file as the editor leaves it once "Gone ideal" is deleted.
  fs::remove(DataFolder() / "ModelEditor" / kModelFileName);
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  std::ofstream(folder / "notes.abc", std::ios::binary) << "Cell 3 looked cloudy after the run.\n";

  struct Case {
    const char* name;
    std::string script;
    std::string line;    // the line the box names, as the script has it
    int number;          // its number in the file
    std::string reason;  // the reader's, in the box
  };
  const std::vector<Case> cases = {
      {"notes.abs", "Brunvel script 1\nMENU FIT\nLOAD expD/Dch3eq.abc\nLOAD expD/notes.abc\nFIT\n",
       "LOAD expD/notes.abc", 4,
       "The control file " + (folder / "notes.abc").string() +
           " could not be loaded:\n\nThe format of the control file is invalid, so nothing will be loaded"},
      {"gone.abs", "Brunvel script 1\nMENU FIT\nLOAD expD/gone.abc\nFIT\n", "LOAD expD/gone.abc", 3,
       "The control file " + (folder / "gone.abc").string() +
           " could not be loaded:\n\nThe model name \"Gone ideal\" was not found in the model file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path script = DataFolder() / c.name;
    std::ofstream(script, std::ios::binary) << c.script;
    const size_t before = MessagesSinceStart().size();
    bool stayed = false;
    std::string shownFile;
    ScriptRun(script, [&](CFitParamsDlg& screen) {
      ASSERT_TRUE(SettleUntil([&] { return MessagesSinceStart().size() > before; })) << "the refused LOAD says so";
      Settle();
      stayed = screen.isVisible();
      shownFile = screen.Record().controlFilePath;
    });
    EXPECT_TRUE(stayed) << "the FIT after the refused LOAD did not run";
    EXPECT_EQ(shownFile.find("notes"), std::string::npos) << "the screen did not take the refused file: " << shownFile;
    const std::vector<std::string> messages = MessagesSinceStart();
    ASSERT_EQ(messages.size(), before + 1) << "one box, the script's: " << messages.back();
    EXPECT_EQ(messages.back(), ScriptLineFailureText(c.number, c.line, c.reason));
  }
  menu.scriptChooser->close();
  Settle();
}

}  // namespace
}  // namespace brunvel
