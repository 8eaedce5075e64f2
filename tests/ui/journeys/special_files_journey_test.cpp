// A named pipe where the program expects one of its files (the preferences
// file, the settings file, the model file, a script the user picks) never
// holds the program up: each is refused unread with a box that names it and
// says what it is, and the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <string>

#include "models/model_file.h"
#include "platform/paths.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class SpecialFilesJourney : public JourneyTest {
 protected:
  // Puts a named pipe, which no program writes to, in place of path.
  static void PipeInPlaceOf(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  }
  // The first message shown that names path as a pipe; empty when none did.
  std::string PipeNamed(const fs::path& path) const {
    for (const PromptRequest& message : answerer_.messages())
      if (message.text.find(path.string()) != std::string::npos &&
          message.text.find("named pipe") != std::string::npos)
        return message.text;
    return {};
  }
};

TEST_F(SpecialFilesJourney, JourneyAPipeForThePreferencesFileIsNamedAndReplacedOnRequest) {
  ASSERT_TRUE(Start());
  const fs::path preferences = UserConfigDirectory() / "Preferences.txt";
  ASSERT_TRUE(fs::is_regular_file(preferences));
  PipeInPlaceOf(preferences);

  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // replace it with a corrected version
  ASSERT_TRUE(Restart());
  EXPECT_NE(PipeNamed(preferences), "");
  EXPECT_TRUE(fs::is_regular_file(preferences));
  EXPECT_TRUE(App().mainWindow()->isVisible());
}

TEST_F(SpecialFilesJourney, JourneyAPipeForTheSettingsFileIsNamedAndTheProgramStarts) {
  ASSERT_TRUE(Start());
  TempDir otherHome;
  const fs::path settings = otherHome / ".config" / "brunvel" / "Brunvel.ini";
  PipeInPlaceOf(settings);

  ASSERT_TRUE(StartAnotherUser(otherHome.path()));
  const std::string told = PipeNamed(settings);
  EXPECT_NE(told, "");
  EXPECT_NE(told.find("this session only"), std::string::npos) << told;
  EXPECT_TRUE(App().mainWindow()->isVisible());
  EXPECT_EQ(fs::status(settings).type(), fs::file_type::fifo) << "left as the user made it";
}

TEST_F(SpecialFilesJourney, JourneyAPipeForTheModelFileIsNamedWhenTheControlScreenOpens) {
  ASSERT_TRUE(Start());
  const fs::path models = DataFolder() / "ModelEditor" / kModelFileName;
  PipeInPlaceOf(models);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;

  WhenShown<CFitParamsDlg>([](CFitParamsDlg& screen) { screen.QDialog::done(QDialog::Rejected); });
  Press('F');
  Settle();
  WhenShownDropPending();
  EXPECT_NE(PipeNamed(models), "");
  EXPECT_TRUE(menu.isVisible());
}

TEST_F(SpecialFilesJourney, JourneyAPipeChosenAsAScriptIsNamedAndNothingRuns) {
  ASSERT_TRUE(Start());
  const fs::path script = DataFolder() / "steps.abs";
  PipeInPlaceOf(script);

  Press('S');
  CMainMenu& menu = *App().mainWindow();
  ASSERT_FALSE(menu.scriptChooser.isNull());
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  answerer_.nextFileAnswer(script.string());
  Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();  // Browse...
  ASSERT_TRUE(SettleUntil([&] { return !PipeNamed(script).empty(); }));
  EXPECT_EQ(PipeNamed(script).rfind("Unable to open the script file " + script.string(), 0), 0u);
  EXPECT_EQ(Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList)->count(), 0) << "nothing is loaded to run";
  EXPECT_FALSE(Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->isEnabled());
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
