// The preprocessor's scan-set list: XML companions folded away and the two
// lines each set shows.
#include "screens/preprocessor/experiment_file_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace brunvel {
namespace {

// The list text is passed apart from the file name because the two differ in scan lists, where the
// text is a kind such as "1", and agree in run lists. The folder is fixed at /data/exp, which the
// duplicate test below relies on.
RunFileListEntry Entry(const std::string& text, const std::string& fileName) {
  auto record = std::make_shared<CFileInfo>();
  record->DirAndNameSet("/data/exp", fileName);
  record->TypeSet(1);
  record->ScanRangeSet(12, 20);
  return {text, record};
}

// Reads through each record, so it must not be given a list that holds the "(no files found)"
// notice, whose record is null.
std::vector<std::string> Names(const RunFileList& list) {
  std::vector<std::string> names;
  for (const RunFileListEntry& entry : list) names.push_back(entry.record->baseName + "." + entry.record->extension);
  return names;
}

TEST(XmlItemsFold, SettingsFilesGoAndOtherXmlFilesBecomeCompanions) {
  RunFileList list = {Entry("1", "00012.RA1"), Entry("1", "00012.xml"), Entry("1", "a.setting.mwrs.xml"),
                      Entry("1", "b.setting.mwrs.xml"), Entry("1", "B00012.RA1"),
                      Entry("1", "x.setting.mwrs.setting.mwrs.xml")};
  XmlItemsFold(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"00012.RA1", "B00012.RA1"}));
  EXPECT_EQ(list[0].record->companionName, "00012.xml");
  EXPECT_EQ(list[1].record->companionName, "");
}

// Runs written elsewhere join the folder's list once each; a folder that
// listed nothing offers them alone, by their file names.
TEST(WrittenRunsListAdd, RunsNotListedJoinOnceAndReplaceTheNotice) {
  RunFileList listed = {Entry("speciesA.abr", "speciesA.abr")};
  // Folder and name together decide what is a duplicate. The first path is already listed and is
  // dropped, the second has the same name in another folder and joins, and the third is new, so 1
  // + 2 = 3 entries.
  WrittenRunsListAdd(listed, {"/data/exp/speciesA.abr", "/data/other/speciesA.abr", "/data/exp/speciesB.abr"});
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1].text, "speciesA.abr");
  EXPECT_EQ(listed[1].record->directory, "/data/other");
  EXPECT_EQ(Names(listed), (std::vector<std::string>{"speciesA.abr", "speciesA.abr", "speciesB.abr"}));

  // The notice is an entry with text and a null record. It gives way once there is a run to show,
  // and stays when nothing was written, as the last block checks.
  RunFileList empty = {{"(no files found)", nullptr}};
  WrittenRunsListAdd(empty, {"/data/other/decA.abr", "/data/other/decB.abr"});
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0].text, "decA.abr");
  EXPECT_EQ(empty[1].record->directory + "/" + empty[1].record->baseName, "/data/other/decB");

  RunFileList untouched = {{"(no files found)", nullptr}};
  WrittenRunsListAdd(untouched, {});
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0].text, "(no files found)");
}

// The lines show local time, so the zone is pinned to UTC for the length of a test and put back
// afterwards.
class CentrifugeSetItemTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied into a string before setenv, which may invalidate the pointer from getenv. hadTz_ is
    // kept beside it because an empty TZ and an unset one are different states to restore.
    savedTz_ = tz != nullptr ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; without it a zone cached earlier could still be
    // used.
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(CentrifugeSetItemTextTest, LinesByKindExtensionAndName) {
  CFileInfo set;
  set.DirAndNameSet("/data/exp", "RunID1234-s1-c2-w280.ri2");
  set.runDate = 1675069505;  // 2023-01-30 09:05:05 UTC
  set.runId = 1234;
  set.signalKind = 3;
  set.sourceKind = 5;
  set.ScanRangeSet(3, 41);
  // The kind text is split at "^": the part before it selects "Sam", and the part after it is
  // appended to the second line.
  auto [first, second] = CentrifugeSetItemText("5^ extra", set);
  EXPECT_EQ(first, "2023-1-30  09:05:05 ID 1234 Intens");
  EXPECT_EQ(second, "00003-00041.ri2  Sam extra");

  set.sourceKind = 7;  // listed as "5" (sample) and "6" (reference)
  set.signalKind = 1;
  // The run ID and the signal word both go with this name and signal kind 1, although runId still
  // holds 1234.
  set.baseName = "00001";
  EXPECT_EQ(CentrifugeSetItemText("6", set).first, "2023-1-30  09:05:05");
  EXPECT_EQ(CentrifugeSetItemText("6", set).second, "00003-00041.ri2  Ref");
  // With source kind 1 there is no word to add, but the two blanks after the extension remain, so
  // the expected text ends in them.
  set.sourceKind = 1;
  EXPECT_EQ(CentrifugeSetItemText("1", set).second, "00003-00041.ri2  ");

  // Only a ".mwrs" set names its cell, and only a cell above 0.
  set.extension = "mwrs";
  set.cellNumber = 4;
  EXPECT_EQ(CentrifugeSetItemText("1", set).second, "00003-00041.mwrs   Cell 4");
  set.cellNumber = 0;
  EXPECT_EQ(CentrifugeSetItemText("1", set).second, "00003-00041.mwrs  ");
  set.extension = "RA4";
  set.cellNumber = 4;
  EXPECT_EQ(CentrifugeSetItemText("1", set).second, "00003-00041.RA4  ");
  set.runDate = 0;  // no time known
  EXPECT_EQ(CentrifugeSetItemText("1", set).first, "");
}

// The folder a screen lists as it opens: the experiment chosen, unless the
// data read last lie outside it; else the folder of the data read last.
TEST(StartingDataFolder, TheFolderTheUserWorkedInLast) {
  struct Case {
    const char* experiment;
    const char* lastCellData;
    const char* lastScanFolder;
    const char* folder;
  };
  // The experiment's folder is the base folder plus its name. A cell data file is considered
  // before a scan folder, which is why /elsewhere has no effect when run.abr lies inside BSA. The
  // BSA2 row guards the comparison: "/home/u/Brunvel/BSA" is a prefix of that path as text but not
  // its parent folder.
  const Case cases[] = {
      {"", "", "", ""},
      {"BSA", "", "", "/home/u/Brunvel/BSA"},
      {"BSA", "/home/u/Brunvel/BSA/121726/120000/run.abr", "/elsewhere", "/home/u/Brunvel/BSA"},
      {"BSA", "", "/home/u/Brunvel/BSA/121726/120000", "/home/u/Brunvel/BSA"},
      {"BSA", "", "/mnt/instrument/121726", "/mnt/instrument/121726"},
      {"BSA", "/home/u/Brunvel/BSA2/run.abr", "", "/home/u/Brunvel/BSA2"},
      {"", "/mnt/runs/run.abr", "/mnt/scans", "/mnt/runs"},
      {"", "", "/mnt/scans", "/mnt/scans"},
  };
  for (const Case& c : cases) {
    // Names the row by its inputs, since a bare folder mismatch would not tell which case failed.
    SCOPED_TRACE(std::string(c.experiment) + " | " + c.lastCellData + " | " + c.lastScanFolder);
    EXPECT_EQ(StartingDataFolder("/home/u/Brunvel", c.experiment, c.lastCellData, c.lastScanFolder), c.folder);
  }
}

}  // namespace
}  // namespace brunvel
