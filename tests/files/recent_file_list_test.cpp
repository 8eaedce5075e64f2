/*
 * Exercises the recent file lists from single lines up to whole files on disk. The fixture tests
 * first store settings that point at a fresh temporary folder; the update and read functions are
 * given only a list name, so those settings must be in place before any of them runs. Text is
 * parsed and formatted directly, or lists are seeded and changed on disk and then read back as
 * entries or raw bytes. Later tests cover the items offered to a combo box, the maintenance pass
 * that checks lists against control and model files, and the folder search by file name.
 */
#include "files/recent_file_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace {

// The stamp itself holds spaces, so a list line cannot be split at every space: the parser must
// return all three parts as one value.
const char kStamp[] = "2024-10-22 09:15:00 00001A2B";

// Binary mode keeps line ends exactly as given, which the byte comparisons with FileText rely on.
// The stream is a temporary, so the file is flushed and closed before Write returns.
void Write(const std::filesystem::path& path, const std::string& contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

// Points the lists at a fresh folder with the given maximum and session.
class RecentFiles : public ::testing::Test {
 protected:
  // 99 is far more than any test adds, so entries are cut only where a test calls Configure with a
  // smaller maximum.
  void SetUp() override { Configure(99); }
  void Configure(int maximum) {
    RecentFileSettings settings;
    settings.folder = dir_.path();
    settings.maximum = maximum;
    settings.sessionNumber = 12;
    settings.sessionStamp = kStamp;
    settings.maintenanceFolders = {dir_ / "models", dir_ / "data"};
    RecentFileSettingsSet(settings);
  }
  // The result code is dropped here, so a missing list looks the same as an empty one; the test
  // for -1 calls RecentFilesRead itself.
  std::vector<RecentFileEntry> Read(const char* list = kRecentControlFilesList) {
    std::vector<RecentFileEntry> entries;
    RecentFilesRead(list, entries);
    return entries;
  }
  // Paths come in file order, oldest first and newest last.
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& e : Read()) paths.push_back(e.path);
    return paths;
  }
  // The trailing 0 and nullptr are an empty set of positions to remove, so this call only adds.
  void Add(const std::string& path, const std::string& model = "", char kind = 'F') {
    RecentFilesUpdate(kRecentControlFilesList, model, path, kind, 0, nullptr);
  }

  brunvel::testing::TempDir dir_;
};

TEST_F(RecentFiles, FullLineReadsAndWritesBackUnchanged) {
  const std::string line = "F \"C:\\d\\a.abc\" 12 2024-10-22 09:15:00 00001A2B \"C:\\m\\ModelInfo.txt\"";
  std::string text = line + "\n";
  RecentFileEntry entry;
  RecentFileLineParse(text, entry);
  EXPECT_EQ(entry.kind, 'F');
  EXPECT_EQ(entry.path, "C:\\d\\a.abc");
  EXPECT_EQ(entry.session, 12);
  EXPECT_EQ(entry.sessionStamp, kStamp);
  EXPECT_EQ(entry.associatedFile, "C:\\m\\ModelInfo.txt");
  EXPECT_EQ(RecentFileLineFormat(entry), line);
}

// A kind letter counts only when a space follows it: "FX/x.abc" becomes kind C with the path
// starting at the third character. An empty line also gives C, with an empty path. Missing fields
// are written as session 0, an empty stamp and an empty quoted file, hence the two spaces after
// the 0.
TEST_F(RecentFiles, OlderAndOddLines) {
  const struct {
    std::string line;
    char kind;
    std::string path;
    std::string written;
  } cases[] = {
      {"F C:\\d\\a.abc\n", 'F', "C:\\d\\a.abc", "F \"C:\\d\\a.abc\" 0  \"\""},
      {"F C:\\d\\a.abc\r\n", 'F', "C:\\d\\a.abc", "F \"C:\\d\\a.abc\" 0  \"\""},
      {"FX/x.abc\n", 'C', "/x.abc", "C \"/x.abc\" 0  \"\""},
      {"E \"/e.abc\" 3  \"\"\n", 'E', "/e.abc", "E \"/e.abc\" 3  \"\""},
      {"\n", 'C', "", "C \"\" 0  \"\""},
  };
  for (auto c : cases) {
    RecentFileEntry entry;
    RecentFileLineParse(c.line, entry);
    EXPECT_EQ(entry.kind, c.kind) << c.line;
    EXPECT_EQ(entry.path, c.path) << c.line;
    EXPECT_EQ(RecentFileLineFormat(entry), c.written) << c.line;
  }
}

TEST_F(RecentFiles, MissingListReadsAsMinusOne) {
  std::vector<RecentFileEntry> entries;
  EXPECT_EQ(RecentFilesRead(kRecentScriptFilesList, entries), -1);
  EXPECT_TRUE(entries.empty());
}

TEST_F(RecentFiles, AddingKeepsOneLinePerPathNewestLast) {
  // The seed order is a, b, c, and the unfinished partial line is dropped. Adding a gives b, c, a;
  // adding b then gives c, a, b.
  Write(dir_ / kRecentControlFilesList, "F \"/a.abc\" 3 old \"/m1\"\nF /b.abc\nF \"/c.abc\" 1  \"\"\nF \"/partial\"");
  Add("/a.abc", "/m1");  // the same path and model: moves to the end with this session
  Add("/b.abc", "/m2");  // the same path with another model: only the new line stays
  const auto entries = Read();
  ASSERT_EQ(entries.size(), 3u);  // the last line had no line end
  EXPECT_EQ(entries[0].path, "/c.abc");
  EXPECT_EQ(entries[1].path, "/a.abc");
  EXPECT_EQ(entries[1].session, 12);
  EXPECT_EQ(entries[1].sessionStamp, kStamp);
  EXPECT_EQ(entries[2].path, "/b.abc");
  EXPECT_EQ(entries[2].associatedFile, "/m2");
  EXPECT_EQ(FileText(dir_ / kRecentControlFilesList),
            "F \"/c.abc\" 1  \"\"\nF \"/a.abc\" 12 2024-10-22 09:15:00 00001A2B \"/m1\"\n"
            "F \"/b.abc\" 12 2024-10-22 09:15:00 00001A2B \"/m2\"\n");
}

TEST_F(RecentFiles, KeepsTheNewestMaximumEntries) {
  Configure(3);
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) Add(path);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/3", "/4", "/5"}));
  // The older "/4" has to go before the maximum is applied; counting it as a fourth entry would
  // push out "/3".
  Add("/4");  // duplicates do not take places
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/3", "/5", "/4"}));
}

// Position 0 is the newest entry, which is the last line of the file, so "/3" goes. The empty path
// adds no entry, and a position beyond the list, such as 7 with two entries left, changes nothing.
TEST_F(RecentFiles, RemovesByPositionFromTheNewest) {
  for (const char* path : {"/1", "/2", "/3"}) Add(path);
  const int newest[] = {0};
  RecentFilesUpdate(kRecentControlFilesList, "", "", 'F', 1, newest);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/1", "/2"}));
  const int outside[] = {7};
  RecentFilesUpdate(kRecentControlFilesList, "", "", 'F', 1, outside);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/1", "/2"}));
}

// A quote would end the quoted field early and a line break would start a second entry. A bad
// model path rejects the whole entry, so "/2" is missing although its own path is fine.
TEST_F(RecentFiles, PathsALineCannotCarryAreNotStored) {
  Add("/1");
  for (const char* path : {"/a\"b", "/a\nF \"/injected\"", "/a\rb"}) Add(path);
  Add("/2", "/model\"x");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/1"}));
}

// The placeholder item stands for an empty list only: once entries exist but none has a wanted
// kind, the result is empty. Items run newest first, the given extension is cut from the text
// while others stay, and the image differs by kind.
TEST_F(RecentFiles, ComboItems) {
  EXPECT_EQ(RecentFilesComboItems(kRecentControlFilesList, "F", ".abc").size(), 1u);
  EXPECT_EQ(RecentFilesComboItems(kRecentControlFilesList, "F", ".abc")[0].text, "[no recent files]");
  Add("C:\\d\\a.abc", "", 'F');
  Add("/d/b.txt", "", 'W');
  Add("/d/c.abc", "", 'Q');
  const auto onlyK = RecentFilesComboItems(kRecentControlFilesList, "K", ".abc");
  EXPECT_TRUE(onlyK.empty());
  const auto items = RecentFilesComboItems(kRecentControlFilesList, "FWQ", ".abc");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "/d/c");
  EXPECT_EQ(items[0].image, -1);
  EXPECT_EQ(items[1].text, "/d/b.txt");
  EXPECT_EQ(items[1].data, 0);
  EXPECT_EQ(items[1].image, 7);
  EXPECT_EQ(items[2].text, "C:\\d\\a");
  EXPECT_EQ(items[2].data, 2);
  EXPECT_EQ(items[2].image, 0);
}

// Of four entries, two remain: "/gone.abc" does not exist, and nomodel.abc exists but names no
// model. Dimer is in both ModelInfo.txt files, and folder a sorts before b. Trimer is added and
// then deleted within b, so two.abc stays with no model file.
TEST_F(RecentFiles, MaintenanceDropsGoneFilesAndFillsInModelFiles) {
  const auto data = dir_ / "data";
  Write(data / "exp" / "one.abc", "// control file\nmodelName \"Dimer\"   // the model\n");
  Write(data / "exp" / "two.abc", "modelName \"Trimer\"\n");
  Write(data / "exp" / "nomodel.abc", "speed 40000\n");
  // Records cut after their comments and date lines: only names matter here.
  const std::string models =
      "16 // version\n\n*MODEL1 New 0 0 0\n\"Monomer\" \"Dimer\"\n\"\"\n2020-1-1  00:00:00\n\n"
      "*MODEL2 New 0 0 0\n\"Trimer\"\n\"\"\n2020-1-1  00:00:00\n\n"
      "*MODEL2 Deleted 0 0 0\n\"Trimer\"\n\"\"\n2020-1-1  00:00:00\n";
  Write(dir_ / "models" / "b" / "ModelInfo.txt", models);
  Write(dir_ / "models" / "a" / "ModelInfo.txt", "16\n\n*MODEL5 New 0 0 0\n\"Dimer\"\n\"\"\n2020-1-1  00:00:00\n");
  // This is a separate file from the one above only where the file system tells upper and lower
  // case apart.
  Write(dir_ / "models" / "a" / "modelinfo.txt", "16\n\n*MODEL6 New 0 0 0\n\"Trimer\"\n\"\"\n2020-1-1  00:00:00\n");

  const std::string one = (data / "exp" / "one.abc").string();
  const std::string two = (data / "exp" / "two.abc").string();
  const std::string old = "F \"" + one + "\" 1  \"\"\nF \"/gone.abc\" 1  \"\"\nF \"" +
                          (data / "exp" / "nomodel.abc").string() + "\" 1  \"\"\nF \"" + two + "\" 1  \"\"\n";
  Write(dir_ / kRecentControlFilesList, old);

  ASSERT_TRUE(RecentControlFilesUpdate());
  const auto entries = Read();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, one);
  // The first model file in path order that holds the name wins.
  EXPECT_EQ(entries[0].associatedFile, (dir_ / "models" / "a" / "ModelInfo.txt").string());
  EXPECT_EQ(entries[1].path, two);
  EXPECT_EQ(entries[1].associatedFile, "");  // deleted, and the lower-case file is another file
  // The previous list is kept byte for byte under the _prev name, and no temporary file is left
  // after success.
  EXPECT_EQ(FileText(dir_ / "RecentControlFiles_prev.txt"), old);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "RecentControlFiles.tmp"));
}

TEST_F(RecentFiles, MaintenanceThatCannotWriteKeepsTheList) {
  Write(dir_ / kRecentControlFilesList, "F \"/gone.abc\" 1  \"\"\n");
  std::filesystem::create_directory(dir_ / "RecentControlFiles.tmp");  // the temporary file cannot be made
  EXPECT_FALSE(RecentControlFilesUpdate());
  // The only entry names a file that is gone, so a completed pass would have emptied the list;
  // unchanged text shows the list was not touched.
  EXPECT_EQ(FileText(dir_ / kRecentControlFilesList), "F \"/gone.abc\" 1  \"\"\n");
}

TEST(FolderFilesNamedCollect, FindsExactNamesInSubfolders) {
  brunvel::testing::TempDir dir;
  Write(dir / "x" / "y" / "ModelInfo.txt", "");
  Write(dir / "ModelInfo.txt", "");
  Write(dir / "z" / "ModelInfo.txt.bak", "");
  std::filesystem::create_directories(dir / "w" / "ModelInfo.txt");  // a folder, not a file
  std::set<std::string> found;
  FolderFilesNamedCollect(dir.path(), "ModelInfo.txt", found);
  // A folder that does not exist adds nothing and leaves the names already collected in the set.
  FolderFilesNamedCollect(dir / "missing", "ModelInfo.txt", found);
  EXPECT_EQ(found,
            (std::set<std::string>{(dir / "ModelInfo.txt").string(), (dir / "x" / "y" / "ModelInfo.txt").string()}));
}

}  // namespace
