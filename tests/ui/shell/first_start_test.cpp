// A new user's first start, through the start-up road main() takes, in an
// empty home folder: one start ends in a main menu whose workflows act, the
// preferences file holds every key with its default, the default folders are
// made, and a value changed in Preferences is there at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "config/preference_record.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/property_sheet.h"
#include "ui/shell/brunvel_app.h"
#include "ui/shell/main_menu.h"
#include "util/session_files.h"

#include <QLineEdit>

namespace brunvel {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys a preferences file holds: the first column of each line, an
// array's subscripts taken off.
std::set<std::string> KeysOf(const std::string& text) {
  std::set<std::string> keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::string key = line.substr(0, line.find('\t'));
    if (const size_t open = key.find('('); open != std::string::npos) key.erase(open);
    keys.insert(key);
  }
  return keys;
}

class FirstStartTest : public testing::JourneyTest {
 protected:
  void TearDown() override {
    laterPrompt_.reset();
    JourneyTest::TearDown();
  }

  // A later start is a new process: nothing of the earlier one's
  // preferences is left, and its messages are answered by later_.
  void LaterStart() {
    thePreferences = PreferenceSet{};
    PromptService::SetAnswerer(&later_);
    laterPrompt_.emplace(later_);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  testing::ScriptedAnswerer later_;
  std::optional<testing::ScopedCorePrompt> laterPrompt_;
};

TEST_F(FirstStartTest, OneStartEndsInAWorkingMainMenuAndWhatTheUserSetsStays) {
  const fs::path configuration = home_ / ".config" / "brunvel";
  const fs::path data = home_ / "Brunvel";
  const fs::path preferencesFile = configuration / "Preferences.txt";

  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // create a new preferences file
  {
    CBrunvelApp app;
    ASSERT_TRUE(app.InitInstance(""));
    // The question and the note that the file was made; nothing is missing.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Required configuration file " + preferencesFile.string() +
                               " not found\n\nDo you want to create a new preferences file?",
                           "A new preferences file has been created.\n\nUse the main menu item \"Preferences\" to "
                           "edit it"}));
    EXPECT_FALSE(thePreferences.configurationIncomplete);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_regular_file(data / "ModelEditor" / "ModelInfo.txt"));
    EXPECT_EQ(CurrentDataDir, data.string());
    EXPECT_TRUE(SessionLogIsOpen());
    // The fit plots open with ticks on the radius axis and grid lines on the signal axis.
    EXPECT_EQ(thePreferences.gridTypeX, 1);
    EXPECT_EQ(thePreferences.gridTypeY, 2);

    // Every key of the table is written, with its default: all but the
    // retired ones, those never written and the developers' debug files,
    // which are written only once in use.
    const std::string written = FileText(preferencesFile);
    const std::set<std::string> keys = KeysOf(written);
    for (const PreferenceRecord* record = PreferencesTable; record->name[0] != '\0'; ++record) {
      if (record->notWritten || record->elementCount < 0 || record->typeCode == kPrefRetired ||
          record->typeCode == kPrefDebugOutputFiles)
        continue;
      std::string name = record->name;
      if (const size_t open = name.find('('); open != std::string::npos) name.erase(open);
      EXPECT_TRUE(keys.count(name)) << name << " is not in the new preferences file";
    }
    EXPECT_NE(written.find("\nsameWavelengthTolerance\t4\t"), std::string::npos);
    EXPECT_NE(written.find("\nQuorbinNPoints\t15\t"), std::string::npos);
    EXPECT_NE(written.find("\nfitMethod\t2\t"), std::string::npos);
    EXPECT_NE(written.find("\ndataDir\t\"" + data.string() + "\""), std::string::npos);

    // Preferences, opened as a user opens it, takes its own defaults with OK
    // and keeps what the user typed.
    const size_t before = answerer_.messages().size();
    testing::WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
      auto* owner = sheet.findChild<QLineEdit*>("3138");
      ASSERT_NE(owner, nullptr);
      owner->setText("Svedberg");
      testing::Screenshot(sheet, "first_start_preferences");
      testing::ClickOk(sheet);
    });
    testing::KeyClick(app.mainWindow(), Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(answerer_.messages().size(), before) << Texts().back();
    testing::Screenshot(*app.mainWindow(), "first_start_main_menu");
    app.ExitInstance();
  }

  LaterStart();
  CBrunvelApp again;
  ASSERT_TRUE(again.InitInstance(""));
  EXPECT_TRUE(later_.messages().empty()) << later_.messages().front().text;
  EXPECT_EQ(thePreferences.owner, "Svedberg");
  EXPECT_EQ(thePreferences.sameWavelengthTolerance, 4.0);
  EXPECT_EQ(thePreferences.QuorbinNPoints, 15);
  EXPECT_EQ(thePreferences.actualPathData, data.string());
  EXPECT_EQ(thePreferences.actPathModel, (data / "ModelEditor").string());
  again.ExitInstance();
}

TEST_F(FirstStartTest, FoldersMadeInPreferencesActAtOnceAndADeadChoiceSaysWhy) {
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  {
    CBrunvelApp first;
    ASSERT_TRUE(first.InitInstance(""));
    first.ExitInstance();
  }
  // The user data folder went away (an unplugged disk, a deleted folder).
  const fs::path data = home_ / "Brunvel";
  fs::remove_all(data);
  LaterStart();
  CBrunvelApp app;
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_TRUE(thePreferences.configurationIncomplete);
  ASSERT_FALSE(later_.messages().empty());
  EXPECT_EQ(later_.messages().front().text, "The user data directory\n" + data.string() +
                                                "\ndoes not exist\n\nYou must set its correct location using "
                                                "Preferences, or create the directory");

  // The dc/dt box does not start, and says why.
  const size_t before = later_.messages().size();
  testing::KeyClick(app.mainWindow(), Qt::Key_D, Qt::NoModifier, "d");
  ASSERT_EQ(later_.messages().size(), before + 1);
  EXPECT_EQ(later_.messages()[before].text.rfind(
                "\"dc/dt and Wide Distribution Analysis\" cannot start until the configuration is complete.\n\n"
                "The user data directory\n",
                0),
            0u);

  // Folders put right while Preferences is open count at once, without a restart.
  testing::WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    fs::create_directories(data / "ModelEditor");
    std::ofstream(data / "ModelEditor" / "ModelInfo.txt") << "// models\n";
    testing::ClickOk(sheet);
  });
  testing::KeyClick(app.mainWindow(), Qt::Key_Q, Qt::NoModifier, "q");
  EXPECT_FALSE(thePreferences.configurationIncomplete);
  EXPECT_TRUE(SessionLogIsOpen());
  app.ExitInstance();
}

}  // namespace
}  // namespace brunvel
