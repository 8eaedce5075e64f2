// Choosing a control file: the recent list's mark, script-copy names, the
// browse folder, the recent list's letters, what "Last" reloads and the load
// that makes the file the stored copy.
#include <gtest/gtest.h>

#include <fstream>

#include "files/control/control_file_writer.h"
#include "files/recent_file_list.h"
#include "screens/control/control_file_choice.h"
#include "screens/control/last_control_file.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(ControlFileChoice, NamesAndLetters) {
  const struct {
    // The mark is one letter and a blank in front of the path. A path without it, a single
    // character and an empty text come back unchanged, so stripping twice does no harm to these
    // paths.
    std::string in, out;
  } marks[] = {{"F /data/a.abc", "/data/a.abc"}, {"/data/a.abc", "/data/a.abc"}, {"x", "x"}, {"", ""}};
  for (const auto& m : marks) EXPECT_EQ(RecentMarkStrip(m.in), m.out);

  // Only "_script" followed by exactly three digits right before the extension counts as an
  // earlier copy's suffix. Anything else stays and a new suffix is appended, with the number
  // padded to three digits. The extension is kept, and ".abc" is added where there is none.
  const struct {
    std::string in;
    int number;
    std::string out;
  } copies[] = {
      {"/d/run_script003.abc", 4, "/d/run_script004.abc"},  // the previous copy's suffix is replaced
      {"/d/run2024_001.abc", 1, "/d/run2024_001_script001.abc"},  // three digits alone are part of the name
      {"/d/x_scriptab1.abc", 2, "/d/x_scriptab1_script002.abc"},
      {"/d/_script9.abc", 7, "/d/_script9_script007.abc"},
      {"a.abc", 12, "a_script012.abc"},
      {"/d/noext", 5, "/d/noext_script005.abc"},
  };
  for (const auto& c : copies) EXPECT_EQ(ScriptCopyPath(c.in, c.number), c.out) << c.in;

  // Both kinds of slash separate folders, whatever the platform. A bare name has no folder and
  // comes back whole, so callers can't take the result to be an existing directory.
  EXPECT_EQ(ControlFileFolder("/data/exp/run.abc"), "/data/exp");
  EXPECT_EQ(ControlFileFolder("C:\\exp\\run.abc"), "C:\\exp");
  EXPECT_EQ(ControlFileFolder("run.abc"), "run.abc");

  // With the first argument true, the second chooses between the calculator's letter K alone and
  // the other five. With the first false, the list shows both groups together.
  EXPECT_EQ(RecentListKinds(false, true), "EFRSJK");
  EXPECT_EQ(RecentListKinds(true, true), "K");
  EXPECT_EQ(RecentListKinds(true, false), "EFRSJ");
}

// Files are written by one screen and loaded by another, so what a test finds after loading must
// have come through the file's text or the load itself.
class ControlFileLoadTest : public ::testing::Test {
 protected:
  // The model is put in slot 0 but not selected. Selecting the slot that matches the file is left
  // to the load, and the first test checks it.
  std::unique_ptr<ControlScreenModel> Screen() {
    auto screen = std::make_unique<ControlScreenModel>(prefs_);
    screen->slots()[0] = testing::ControlTestModel("Monomer", {"A"}, {}, {0}, {{4, "M"}, {30, "s"}});
    screen->modelCount = 1;
    return screen;
  }
  // Builds a real control file for "Monomer" with M of A = 42000, held. The slot must be selected
  // before the record is filled and written. The stream is a temporary, so the file is closed
  // before the path is returned.
  std::string Written(const std::string& name) {
    auto screen = Screen();
    screen->currentSlot = 0;
    screen->record().molPar[0][0] = 42000.0;
    screen->record().molParHeld[0][0] = true;
    const std::string path = (dir_ / name).string();
    std::string text, refused;
    EXPECT_TRUE(ControlFileTextBuild(*screen, path, 1700000000, text, refused)) << refused;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  PreferenceValues prefs_ = testing::ControlTestPreferences();
  testing::TempDir dir_;
  testing::PromptCatcher prompts_;
  // Must stay declared after dir_: members are initialized in order of declaration and this one
  // takes the directory's path. It is also destroyed first, while the directory still exists.
  testing::ScopedControlFileHistory history_{dir_.path()};
};

TEST_F(ControlFileLoadTest, ALoadedFileBecomesTheStoredCopyAndTheLastFile) {
  const std::string path = Written("mono.abc");
  auto screen = Screen();
  ASSERT_TRUE(ControlFileLoad(*screen, path, true));
  EXPECT_EQ(screen->currentSlot, 0);
  EXPECT_EQ(screen->record().molPar[0][0], 42000.0);
  EXPECT_EQ(screen->record().editCaret, -1);
  // A result of 0 means no difference: straight after a load the screen has nothing unsaved
  // against its stored copy.
  EXPECT_EQ(ControlScreenModel::CompareControlData(*screen, screen->StoredCopy()), 0);
  EXPECT_EQ(TheLastControlFile().path, path);
  EXPECT_EQ(LastControlFilePath(false), path);
}

TEST_F(ControlFileLoadTest, AFileThatCannotBeUsedChangesNeitherStoredCopyNorLastFile) {
  auto screen = Screen();
  EXPECT_FALSE(ControlFileLoad(*screen, (dir_ / "missing.abc").string(), true));
  const std::string path = Written("mono.abc");
  auto other = std::make_unique<ControlScreenModel>(prefs_);
  other->slots()[0] = testing::ControlTestModel("Dimer", {"A", "B"}, {}, {0}, {{4, "M"}});
  other->modelCount = 1;
  // A recognizable value in the stored copy. A load that replaced the copy before it found the
  // model missing would overwrite it.
  other->StoredCopy().record().controlFilePath = "before";
  EXPECT_FALSE(ControlFileLoad(*other, path, true)) << "its model is not in the model file";
  EXPECT_EQ(other->StoredCopy().record().controlFilePath, "before");
  // Writing the file in Written does not count as choosing it either, so the last file is still
  // empty.
  EXPECT_TRUE(TheLastControlFile().path.empty());
}

TEST_F(ControlFileLoadTest, LastFallsBackToTheNewestRecentEntry) {
  EXPECT_EQ(LastControlFilePath(false), "") << "no last file and no list";
  RecentFilesUpdate(kRecentControlFilesList, "", "/data/old.abc", 'F', 0, nullptr);
  RecentFilesUpdate(kRecentControlFilesList, "", "/data/new.abc", 'F', 0, nullptr);
  EXPECT_EQ(LastControlFilePath(false), "/data/new.abc");
  // The remembered last file wins over the recent list, even though the list has entries of its
  // own.
  TheLastControlFile() = {"/data/stored.abc", 'E'};
  EXPECT_EQ(LastControlFilePath(false), "/data/stored.abc");
}

// The fitting screen and the kinetic calculator each reach past the other's
// files for the newest file of their own kind, and find none without one.
TEST_F(ControlFileLoadTest, LastTakesTheNewestFileOfTheScreensOwnKind) {
  RecentFilesUpdate(kRecentControlFilesList, "", "/data/fit.abc", 'F', 0, nullptr);
  EXPECT_EQ(LastControlFilePath(true), "") << "no file of the calculator's kind";
  RecentFilesUpdate(kRecentControlFilesList, "", "/data/course.abc", 'K', 0, nullptr);
  EXPECT_EQ(LastControlFilePath(false), "/data/fit.abc");
  EXPECT_EQ(LastControlFilePath(true), "/data/course.abc");
  // The last file is now the calculator's. The fitting screen must skip it and fall back to the
  // list, where it also has to reach past the newer K entry to fit.abc.
  TheLastControlFile() = {"/data/stored_course.abc", 'K'};
  EXPECT_EQ(LastControlFilePath(false), "/data/fit.abc");
  EXPECT_EQ(LastControlFilePath(true), "/data/stored_course.abc");
  // The same situation the other way round: the kind S belongs to the fitting screen, so now the
  // calculator falls back to the list.
  TheLastControlFile() = {"/data/stored_fit.abc", 'S'};
  EXPECT_EQ(LastControlFilePath(false), "/data/stored_fit.abc");
  EXPECT_EQ(LastControlFilePath(true), "/data/course.abc");
}

}  // namespace
}  // namespace brunvel
