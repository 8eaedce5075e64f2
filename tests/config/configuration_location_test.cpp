// Start-up configuration: first run, the questions, the user list in the
// profile, and a second start that reads the file silently.
#include "config/configuration_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "config/preference_set.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "tests/config/preference_fixture.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

class ConfigurationLocationTest : public testing::PreferencesFixture {
 protected:
  void SetUp() override {
    PreferencesFixture::SetUp();
    profile_ = std::make_unique<AppProfile>((dir_ / "Brunvel.ini").string());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : answerer_.messages()) texts.push_back(message.text);
    return texts;
  }
  std::string PreferencesPath() const { return (dir_ / "Preferences.txt").string(); }

  testing::TempDir dir_;
  std::unique_ptr<AppProfile> profile_;
  ConfigurationLocation location_;
};

TEST_F(ConfigurationLocationTest, FirstStartCreatesTheFileAndTheSecondReadsItSilently) {
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0], "Required configuration file " + PreferencesPath() +
                            " not found\n\nDo you want to create a new preferences file?");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Question);
  EXPECT_EQ(answerer_.messages()[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(Texts()[1], "A new preferences file has been created.\n\nUse the main menu item \"Preferences\" to edit it");
  EXPECT_EQ(answerer_.messages()[1].icon, PromptIcon::Information);

  struct stat info {};
  ASSERT_EQ(::stat(PreferencesPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "NPreferenceUsers", -1), 1);
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "PreferenceUserCurrent", -1), 0);
  EXPECT_EQ(profile_->ProfileStringGet("Preferences", "User_0\\Path", ""), PreferencesPath());

  const PreferenceSet& p = thePreferences;
  EXPECT_EQ(p.owner, "???");
  EXPECT_EQ(p.preferenceUsers[0].name, "???");
  EXPECT_EQ(location_.dataDirectory, dir_.path().string() + "/User_data");
  EXPECT_EQ(location_.modelDirectory, dir_.path().string() + "/User_data/ModelEditor");
  // The folders the new file names are made, the model folder with a model file that holds no model.
  EXPECT_TRUE(location_.dataDirectoryExists);
  EXPECT_TRUE(location_.modelFileExists);
  EXPECT_FALSE(location_.modelFileEmpty);
  EXPECT_EQ(p.initialEquilKinMeth[0], 2);
  EXPECT_EQ(p.equilibFitEquilKinMeth[0], 3);
  EXPECT_EQ(p.gridTypeX, 1);  // a new file derives the marking from plotTicks: ticks
  // All grid radii but the last are calculated.
  ASSERT_EQ(p.plotOptions.computeBits[0].size(), 131u);
  EXPECT_TRUE(p.plotOptions.computeBits[0][128]);
  EXPECT_FALSE(p.plotOptions.computeBits[0][130]);
  EXPECT_EQ(p.reportOutput.KIND, 0);
  EXPECT_EQ(p.logsOutput.PRODUCE2, 4);

  testing::ScriptedAnswerer second;
  testing::ScopedCorePrompt secondPrompt(second);
  std::ofstream(dir_ / "User_data" / "ModelEditor" / "ModelInfo.txt");
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_TRUE(second.messages().empty());
  EXPECT_TRUE(location_.modelDirectoryExists);
  EXPECT_TRUE(location_.modelFileExists);
  EXPECT_TRUE(location_.modelFileEmpty);
}

TEST_F(ConfigurationLocationTest, DecliningEndsStartUp) {
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_FALSE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_EQ(Texts().back(), "Exiting Brunvel");
  EXPECT_FALSE(std::filesystem::exists(PreferencesPath()));
}

TEST_F(ConfigurationLocationTest, ABadFileIsCorrectedWhenTheUserAgrees) {
  std::ofstream(PreferencesPath()) << "Old preferences\n";
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0], "Configuration file " + PreferencesPath() +
                            " has an obsolete or incorrect format\n\nDo you want to replace it with a corrected version?");
  EXPECT_EQ(Texts()[1],
            "An updated preferences file has been created.\n\nUse the main menu item \"Preferences\" to edit it");

  testing::ScriptedAnswerer refuse;
  testing::ScopedCorePrompt refusePrompt(refuse);
  std::ofstream(PreferencesPath()) << "Old preferences\n";
  refuse.nextMessageAnswer(PromptAnswer::No);
  EXPECT_FALSE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_EQ(refuse.messages().back().text, "Exiting Brunvel");
}

TEST_F(ConfigurationLocationTest, UsersFromTheProfile) {
  const std::string other = (dir_ / "other.txt").string();
  std::ofstream(other) << "Brunvel 10\nowner\t\"Lamm\"\n";
  std::ofstream(PreferencesPath()) << "Brunvel 10\nowner\t\"Svedberg\"\n";
  profile_->ProfileIntWrite("Preferences", "NPreferenceUsers", 2);
  profile_->ProfileIntWrite("Preferences", "PreferenceUserCurrent", 1);
  profile_->ProfileStringWrite("Preferences", "User_1\\Path", other);
  profile_->ProfileIntWrite("Preferences", "User_1\\SameDir", 0);
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_EQ(thePreferences.owner, "Lamm");
  EXPECT_EQ(thePreferences.preferenceUsers[1].name, "[name not found]");  // no first run: the name stays

  // A same-directory user always uses the file in the configuration folder.
  profile_->ProfileIntWrite("Preferences", "User_1\\SameDir", 1);
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_EQ(thePreferences.owner, "Svedberg");

  // An index outside 0-4 is a first run.
  profile_->ProfileIntWrite("Preferences", "PreferenceUserCurrent", 5);
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_EQ(thePreferences.preferenceUserIndex, 0);
  EXPECT_EQ(thePreferences.preferenceUsers[0].name, "Svedberg");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ConfigurationLocationTest, AFailedWriteIsShownAndEndsStartUp) {
  // A configuration "folder" that is a file: nothing can be written below it.
  const std::filesystem::path notAFolder = dir_ / "plain";
  std::ofstream(notAFolder) << "x";
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_FALSE(LocateConfiguration(location_, *profile_, notAFolder));
  ASSERT_EQ(Texts().size(), 2u);
  const std::string path = (notAFolder / "Preferences.txt").string();
  EXPECT_EQ(Texts()[1].rfind("The preferences file " + path + " could not be written:", 0), 0u) << Texts()[1];
  EXPECT_EQ(answerer_.messages()[1].icon, PromptIcon::Error);
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "NPreferenceUsers", -1), -1);
}

TEST_F(ConfigurationLocationTest, TheExperimentDatabaseOfTheDataDirectoryIsRead) {
  std::ofstream(PreferencesPath()) << "Brunvel 10\nowner\t\"Svedberg\"\n";
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  const std::string database = location_.dataDirectory + "/ExperimentDatabase.txt";
  EXPECT_EQ(theExperimentDatabase.experimentDatabasePath, database);
  EXPECT_FALSE(thePreferences.experimentDatabaseLoaded);  // none yet: start-up goes on

  std::filesystem::create_directories(location_.dataDirectory);
  std::ofstream(database) << "<ExperimentDatabase>\n<header>\n  <version>5</version>\n  <nFields>1</nFields>\n"
                             "  <key>8</key>\n  <encryption>1 2 3 4 5 6 7 8 </encryption>\n</header>\n"
                             "<field>\n  <name>Rotor</name>\n  <type>choices</type>\n  <kind>0</kind>\n"
                             "  <choice>\n    <code>1</code>\n    <description>An-60 Ti</description>\n  </choice>\n"
                             "</field>\n</ExperimentDatabase>\n";
  ASSERT_TRUE(LocateConfiguration(location_, *profile_, dir_.path()));
  EXPECT_TRUE(thePreferences.experimentDatabaseLoaded);
  EXPECT_EQ(theExperimentDatabase.nFields, 3u);  // the standard fields it lacked were added
  EXPECT_EQ(theExperimentDatabase.experimentFields[0].description[0], "An-60 Ti");
  EXPECT_TRUE(Texts().empty());

  ExperimentFieldChoicesFree();
  EXPECT_EQ(theExperimentDatabase.experimentFields[0].nChoices, 0);
  EXPECT_TRUE(theExperimentDatabase.experimentFields[0].description[0].empty());
}

}  // namespace
}  // namespace brunvel
