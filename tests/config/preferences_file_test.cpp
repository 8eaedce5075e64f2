// The preferences file: identification line, round trip, relative folders,
// upgrades of older versions, scan-file extensions and the format check.
#include "config/preferences_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/key_value_writer.h"
#include "platform/app_profile.h"
#include "platform/file_lock.h"
#include "tests/config/preference_fixture.h"
#include "tests/support/child_test_runs.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

class PreferencesFileTest : public testing::PreferencesFixture {
 protected:
  void SetUp() override {
    PreferencesFixture::SetUp();
    profile_ = std::make_unique<AppProfile>((dir_ / "Brunvel.ini").string());
    thePreferences.preferencesDirectory = dir_.path().string();
    thePreferences.preferenceUserCount = 1;
    thePreferences.preferenceUserIndex = 0;
    thePreferences.preferenceUsers[0] = PreferenceUser{"tester", (dir_ / "Preferences.txt").string(), true};
  }

  std::string Path() const { return thePreferences.preferenceUsers[0].path; }
  void WriteFile(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  std::string ReadFile() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Body(const std::string& file) { return file.substr(file.find('\n') + 1); }
  bool Read() { return PreferenceFileRead(0, dir_.path().string(), data_, model_, *profile_); }

  testing::TempDir dir_;
  std::unique_ptr<AppProfile> profile_;
  std::string data_;
  std::string model_;
};

// Two copies of the program on one profile read the file at their start and
// each saves a different change with its page open at the same time: the
// file keeps both, and the copy that saved last holds both too.
TEST_F(PreferencesFileTest, TwoCopiesSavingDifferentChangesKeepBoth) {
  PreferenceSet& p = thePreferences;
  p.owner = "Smith";
  p.databaseKey = 7;
  p.QuorbinNPoints = 10;
  ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  ASSERT_TRUE(Read());
  const PreferenceSet secondCopy = p;
  const std::string secondOpened = PreferenceFileText();

  const std::string firstOpened = PreferenceFileText();
  p.owner = "Okafor";
  p.QuorbinNPoints = 24;
  ASSERT_TRUE(PreferenceFileWriteChanges(firstOpened, *profile_, FileLock::Wait::Block).ok);

  p = secondCopy;
  EXPECT_TRUE(PreferenceFileChangedElsewhere());
  p.databaseKey = 4711;
  p.QuorbinNPoints = 30;  // changed here too: the later save is the user's last word
  ASSERT_TRUE(PreferenceFileWriteChanges(secondOpened, *profile_, FileLock::Wait::Block).ok);
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_FALSE(PreferenceFileChangedElsewhere());

  p.owner.clear();
  p.databaseKey = 0;
  p.QuorbinNPoints = 0;
  ASSERT_TRUE(Read());
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_EQ(p.databaseKey, 4711);
  EXPECT_EQ(p.QuorbinNPoints, 30);
}

TEST_F(PreferencesFileTest, HeaderCheck) {
  struct Case {
    const char* first;
    bool good;
    int32_t version;
  };
  for (const Case& c : {Case{"Brunvel 10 file format, written by Brunvel v7.94RC1", true, 10},
                        Case{"Brunvelx 3", false, 0}, Case{"Brunvel7 3", true, 7}, Case{"Brunvel file format", false, 0},
                        Case{"Other 10 file format", false, 10}, Case{"", false, 0},
                        // A letter O for a zero is no version number.
                        Case{"Brunvel 1O file format", false, 0}, Case{"Brunvel 10x", false, 0}}) {
    WriteFile(std::string(c.first) + "\nowner\t\"x\"\n");
    std::ifstream file;
    int32_t version = -5;
    int32_t items = 0;
    EXPECT_EQ(FileHeaderCheck(Path(), file, version, items), c.good) << c.first;
    EXPECT_EQ(version, c.version) << c.first;
  }
  std::ifstream none;
  int32_t version = 0;
  int32_t items = 0;
  EXPECT_FALSE(FileHeaderCheck((dir_ / "missing.txt").string(), none, version, items));

  thePreferences.owner = "kept";
  WriteFile("Other 10\nowner\t\"x\"\n");
  EXPECT_FALSE(Read());
  EXPECT_EQ(thePreferences.owner, "kept");
}

TEST_F(PreferencesFileTest, WriteReadWriteGivesTheSameBody) {
  PreferenceSet& p = thePreferences;
  // A file that has been read once, as every written file has at start-up.
  WriteFile("Brunvel 10\n");
  ASSERT_TRUE(Read());
  p.minOutput = OutputFileSpecMake(1, 1, 1, true, true, 0.0, 0.0, 0);
  p.concTOutput = OutputFileSpecMake(3, 0, 0, false, false, 0.0, 0.0, 0);
  p.owner = "Svedberg";
  p.key = 17;
  p.gridTypeX = 2;
  p.defPathData = dir_.path().string() + "/User_data";
  p.defPathModel = "/srv/models";
  p.plotOptions.rFractDcdt0 = 0.15384615384615385;
  p.maxKIntSteps = 2147483647;  // the largest step limit the integrator counts to
  p.plotOptions.WDARadius0 = 6.0;
  p.plotOptions.WDARadius1 = 6.1;
  p.plotOptions.WDARadiusInc = 0.01;
  p.plotOptions.computeBits[0].assign(11, false);
  p.plotOptions.computeBits[0][0] = p.plotOptions.computeBits[0][7] = p.plotOptions.computeBits[0][10] = true;
  p.plotOptions.plotBits[0].assign(11, false);
  p.plotOptions.plotBits[0][7] = true;
  p.initialEquilKinMeth[0] = 3;
  p.initialEquilKinMeth[1] = 1;
  p.concUnitsControl = 1;
  p.expCoeffsS[1] = FRACTION{2, 3};
  p.FIncS = {0.02, true};
  p.controlScreenSizeY = 1.25f;
  p.simDefaults.type = 'E';
  p.plotOptions.plotErrorBars[1] = true;
  p.plotOptions.dcdtReportColSeparator = ';';
  p.reportOutput = OutputFileSpecMake(0, 1, 1, true, false, 0.0, 0.0, 0);
  p.concROutput = OutputFileSpecMake(2, 2, 0, true, false, 6.05, 6.95, 4);
  p.logsOutput = OutputFileSpecMake(4, 0, 2, false, false, 0.0, 0.0, 0);
  DebugOutputFile& debug = p.debugOutputFiles[5];
  debug.description = "Mine";
  debug.baseFileName = "Mine_Detail";
  debug.enabled = true;
  debug.numbering = 2;
  debug.params[0] = DebugOutputParam{"Every", 1, 3, 0.0};
  debug.params[1] = DebugOutputParam{"Radius", 2, 0, 6.25};
  std::strcpy(p.paramFmt, "%12.4f");

  ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  const std::string first = ReadFile();
  EXPECT_EQ(first.rfind("Brunvel 10 file format, written by Brunvel ", 0), 0u);
  EXPECT_NE(first.find("\ndataDir\t\"User_data\"\t"), std::string::npos);
  EXPECT_NE(first.find("\nmodelDir\t\"/srv/models\"\t"), std::string::npos);
  EXPECT_NE(first.find("\nnumberKCOutputFiles\tFALSE\tnumber the Kinetic calculator's output files"), std::string::npos);

  // Scramble what was written, then read it back.
  PreferenceDefaultsSet(PreferencesTable);
  p.owner = "other";
  p.plotOptions.computeBits[0].assign(3, true);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_EQ(data_, dir_.path().string() + "/User_data");
  EXPECT_EQ(model_, "/srv/models");
  EXPECT_EQ(p.owner, "Svedberg");
  EXPECT_EQ(p.plotOptions.rFractDcdt0, 0.153846);
  EXPECT_EQ(p.maxKIntSteps, 2147483647);
  EXPECT_EQ(p.gridTypeX, 2);
  ASSERT_EQ(p.plotOptions.computeBits[0].size(), 11u);
  EXPECT_TRUE(p.plotOptions.computeBits[0][7] && p.plotOptions.computeBits[0][10]);
  EXPECT_FALSE(p.plotOptions.computeBits[0][6]);
  EXPECT_TRUE(p.plotOptions.plotBits[0][7]);
  EXPECT_EQ(p.debugOutputFiles[5].params[1].doubleValue, 6.25);
  EXPECT_EQ(p.debugOutputFiles[0].baseFileName, "AppEq_Detail");
  EXPECT_STREQ(p.paramFmt, "%12.4f");

  p.defPathData = data_;
  p.defPathModel = model_;
  ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  EXPECT_EQ(Body(ReadFile()), Body(first));
}

TEST_F(PreferencesFileTest, FoldersFromOtherSystems) {
  WriteFile("Brunvel 10\ndataDir\t\"\\\\server\\runs\"\nmodelDir\t\"C:\\Models\"\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(data_, "//server/runs");
  EXPECT_EQ(model_, "C:/Models");  // a drive path stays foreign; it is never guessed at
}

TEST_F(PreferencesFileTest, OlderVersionsAreUpgraded) {
  PreferenceSet& p = thePreferences;
  WriteFile(
      "Brunvel 2\n"
      "plotTicks\tTRUE\n"
      "useNREquilibration\tFALSE\n"
      "WDAradii\t6 5.9 -5.93 5.95 5.99 0 6.5\n"
      "wtAbsorbanceScans\t400\n"
      "wtInterferenceScans\t0\n"
      "weightingChoice\t3\n"
      "dcdtSmoothingPercent\t[none]\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(p.gridTypeX, 1);
  EXPECT_EQ(p.gridTypeY, 1);
  EXPECT_EQ(p.initialEquilKinMeth[0], 2);
  EXPECT_EQ(p.runEquilKinMeth[1], 1);
  EXPECT_EQ(p.equilibFitEquilKinMeth[0], 3);
  EXPECT_EQ(p.expCoeffsS[1].NUMERATOR, 2);
  EXPECT_EQ(p.expCoeffsS[1].DENOMINATOR, 3);
  // Radii 5.90, 5.93 (plotted), 5.95, 5.99: grid 5.90..5.99 in steps of 0.01.
  EXPECT_DOUBLE_EQ(p.plotOptions.WDARadius0, 5.9);
  EXPECT_DOUBLE_EQ(p.plotOptions.WDARadius1, 5.99);
  EXPECT_DOUBLE_EQ(p.plotOptions.WDARadiusInc, 0.01);
  ASSERT_EQ(p.plotOptions.computeBits[0].size(), 10u);
  const std::vector<bool> computed = {true, false, false, true, false, true, false, false, false, true};
  EXPECT_EQ(p.plotOptions.computeBits[0], computed);
  EXPECT_TRUE(p.plotOptions.plotBits[0][3]);
  EXPECT_FALSE(p.plotOptions.plotBits[0][0]);
  EXPECT_DOUBLE_EQ(p.stdDevAbsorbanceScans, 0.05);
  EXPECT_EQ(p.stdDevInterferenceScans, 1.0);
  EXPECT_EQ(p.stdDevIntensityScans, 1.0);  // no old weight
  EXPECT_EQ(p.weightingChoice, 0);
  EXPECT_EQ(p.weightingValue, 0.002);
  EXPECT_EQ(p.plotOptions.dcdtSmoothingPercent, 0.0);
  EXPECT_EQ(p.scanFileExts, "RA?,RI?,IP?,FI?,MW?,mwrs");
  EXPECT_EQ(p.scanFileExtensions.size(), 51u);

  WriteFile("Brunvel 10\ngridTypeX\tNOGRID\nplotTicks\tTRUE\nscanFileExts\t\"RA?,mwrs\"\nparamFmt\t\"%s%s%n\"\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(p.gridTypeX, 0);
  EXPECT_EQ(p.scanFileExtensions,
            (std::set<std::string>{"RA1", "RA2", "RA3", "RA4", "RA5", "RA6", "RA7", "RA8", "RA9", "RAS", "mwrs"}));
  EXPECT_STREQ(p.paramFmt, "%15.8E");
}

TEST_F(PreferencesFileTest, ParamFormatRule) {
  for (const char* good : {"%15.8E", "%15.8e", "%12.4f", "%10.3G", "%+9.2g", "%7.0f"}) {
    EXPECT_TRUE(ParamFormatValid(good)) << good;
  }
  for (const char* bad : {"%6.2f", "%8.6E", "%15.8", "%15.8lf", "15.8E", "%s", "%15.8En", "%x.2f", ""}) {
    EXPECT_FALSE(ParamFormatValid(bad)) << bad;
  }
}

TEST_F(PreferencesFileTest, DeveloperModeFollowsTheAccessCodeSetting) {
  WriteFile("Brunvel 10\nkey\t512\n");
  ASSERT_TRUE(Read());
  EXPECT_FALSE(thePreferences.developerMode);  // no code configured
  profile_->ProfileIntWrite("Developer", "AccessCode", 512);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(thePreferences.developerMode);
  WriteFile("Brunvel 10\nkey\t0\n");
  ASSERT_TRUE(Read());
  EXPECT_FALSE(thePreferences.developerMode);
}

TEST_F(PreferencesFileTest, FailedWriteKeepsTheOldFile) {
  WriteFile("Brunvel 10\nowner\t\"old\"\n");
  thePreferences.preferenceUsers[0].path = (dir_ / "missing-folder" / "Preferences.txt").string();
  EXPECT_FALSE(PreferenceFileWrite(*profile_).ok);
  thePreferences.preferenceUsers[0].path = (dir_ / "Preferences.txt").string();
  EXPECT_EQ(ReadFile(), "Brunvel 10\nowner\t\"old\"\n");
}

constexpr const char* kSaverFile = "BRUNVEL_PREFERENCES_SAVER_FILE";
constexpr const char* kSaverChange = "BRUNVEL_PREFERENCES_SAVER_CHANGE";

// Runs only in the copies of the program the test below starts: reads the
// file, changes the owner or the database key, and saves.
TEST_F(PreferencesFileTest, CopyOfTheSavesAtOnceTest) {
  const char* file = std::getenv(kSaverFile);
  const char* change = std::getenv(kSaverChange);
  if (file == nullptr || change == nullptr) GTEST_SKIP() << "runs only in the copies the saves-at-once test starts";
  thePreferences.preferenceUsers[0].path = file;
  ASSERT_TRUE(Read());
  const std::string opened = PreferenceFileText();
  if (std::string(change) == "owner")
    thePreferences.owner = "Okafor";
  else
    thePreferences.databaseKey = 4711;
  ASSERT_TRUE(PreferenceFileWriteChanges(opened, *profile_, FileLock::Wait::Block).ok);
}

// The copies are started while this test holds the file's lock, so both have
// read their preferences and wait to save when the lock is given up. A copy
// that read the file before taking its turn would write its change onto the
// file as the other found it, undoing the other's.
TEST_F(PreferencesFileTest, TwoCopiesSavingAtOnceTakeTurnsAndKeepBothChanges) {
  PreferenceSet& p = thePreferences;
  p.owner = "Smith";
  p.databaseKey = 7;
  ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  const std::filesystem::path lockFile = PreferenceFileLockPath(Path());
  std::vector<pid_t> copies;
  {
    const FileLock held(lockFile, FileLock::Wait::Block);
    ASSERT_TRUE(held.locked());
    for (const char* change : {"owner", "databaseKey"}) {
      const pid_t copy = testing::ThisTestExecutableStarted("PreferencesFileTest.CopyOfTheSavesAtOnceTest",
                                                            {{kSaverFile, Path()}, {kSaverChange, change}});
      ASSERT_GT(copy, 0);
      copies.push_back(copy);
    }
    struct stat lockStatus{};
    ASSERT_EQ(::stat(lockFile.c_str(), &lockStatus), 0);
    while (testing::FlockWaiters(lockStatus.st_ino) < 2 && !testing::AnyEndedOrPause(copies)) {
    }
  }
  for (const pid_t copy : copies) EXPECT_EQ(testing::ExitCodeAwait(copy), 0);
  ASSERT_TRUE(Read());
  EXPECT_EQ(p.owner, "Okafor");
  EXPECT_EQ(p.databaseKey, 4711);
}

}  // namespace
}  // namespace brunvel
