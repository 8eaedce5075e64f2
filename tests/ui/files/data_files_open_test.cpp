// The preprocessor's file pickers against a stand-in for its screen.
#include "ui/files/data_files_open.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/preference_set.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Keeps what the handlers hand to the screen and the order of their calls.
class FakeScreen : public DataFilesScreen {
 public:
  // Returned by reference: the handlers take their starting values from these fields and write the
  // pick into them, so a test can fill them before the call and look at them after it.
  DataFilesFields& DataFilesFieldsGet() override { return fields; }
  void ExperimentListSet(const RunFileChoice& list) override { Note("experiments", experiments, list); }
  void CellDataListSet(const RunFileChoice& list) override { Note("cells", cellData, list); }
  void ScanSetListSet(const RunFileChoice& list) override { Note("sets", scanSets, list); }
  void CellDataReadStart() override { calls += "read;"; }
  void OnCentDataSelected() override { calls += "selected;"; }

  DataFilesFields fields;
  RunFileChoice experiments;
  RunFileChoice cellData;
  RunFileChoice scanSets;
  // Each noted call adds its name and a semicolon, so one comparison checks which calls came, how
  // often and in what order.
  std::string calls;

 private:
  // A list replaces the one kept before under the same name, so after several picks a test sees
  // the last.
  void Note(const char* name, RunFileChoice& kept, const RunFileChoice& list) {
    kept = list;
    calls += std::string(name) + ";";
  }
};

class DataFilesOpenTest : public ::testing::Test {
 protected:
  // Both data paths are global preferences. SetUp does not change actualPathData but saves it as
  // well, so that a value left there during a test does not reach the next one.
  void SetUp() override {
    savedRoot_ = thePreferences.actualPathData;
    savedData_ = thePreferences.defPathData;
    thePreferences.defPathData = "/home/user/Brunvel data";
    PromptService::SetAnswerer(&answerer_);
  }
  void TearDown() override {
    PromptService::SetAnswerer(nullptr);
    thePreferences.actualPathData = savedRoot_;
    thePreferences.defPathData = savedData_;
  }
  // Makes the missing folders first, since an output stream does not create them, then a file of
  // one byte. The temporary stream closes at the end of its statement, so the file is complete
  // when its full path is returned.
  std::string Touch(const fs::path& relative) {
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative) << "x";
    return (dir_ / relative).string();
  }

  testing::TempDir dir_;
  testing::ScriptedAnswerer answerer_;
  FakeScreen screen_;
  std::string savedRoot_;
  std::string savedData_;
};

TEST_F(DataFilesOpenTest, CellDataPickListsTheFolderAndStartsTheRead) {
  const std::string file = Touch("Data/Exp1/061523/143010/Cell2.abr");
  Touch("Data/Exp1/061523/143010/Cell1.abr");
  Touch("Data/Exp1/061523/143010/00001.RA1");
  answerer_.nextFileAnswer(file);
  CellDataFileBrowse(screen_);

  const FileDialogRequest asked = answerer_.fileDialogs().at(0);
  EXPECT_EQ(asked.caption, "Cell data files to open");
  EXPECT_EQ(asked.directory, "/home/user/Brunvel data");
  EXPECT_EQ(asked.fileName, "*.abr");
  EXPECT_EQ(asked.defaultExtension, "abr");
  EXPECT_EQ(asked.kind, FileDialogKind::Open);
  EXPECT_EQ(asked.filter, FileDialogFilterText(kCellDataFileFilter));

  // Both lists have to be on the screen before the read of the cell data starts.
  EXPECT_EQ(screen_.calls, "experiments;cells;read;");
  // The experiment is the folder two levels above the one holding the file: for
  // Data/Exp1/061523/143010/Cell2.abr it is Data/Exp1.
  EXPECT_EQ(screen_.fields.pick.experimentPath, (dir_ / "Data/Exp1").string());
  // The two .abr files of the folder; 00001.RA1 beside them is left out.
  ASSERT_EQ(screen_.cellData.entries.size(), 2u);
  ASSERT_GE(screen_.cellData.selected, 0);
  EXPECT_EQ(screen_.cellData.entries[static_cast<size_t>(screen_.cellData.selected)].text, "Cell2.abr");
  ASSERT_GE(screen_.experiments.selected, 0);
  EXPECT_EQ(screen_.experiments.entries[static_cast<size_t>(screen_.experiments.selected)].text, "Exp1");
}

// A user's names are UTF-8 and may hold spaces and letters beyond ASCII;
// the folder's list shows such files beside the others, and a picked file
// the list's pattern leaves out is still read, never dropped without a word.
TEST_F(DataFilesOpenTest, APickedCellDataFileIsListedAndReadWhateverItsName) {
  Touch("Data/Exp1/061523/143010/Cell1.abr");
  Touch("Data/Exp1/061523/143010/v\u00e9lo two sp.abr");
  Touch("Data/Exp1/061523/143010/acc\u00e9nt.ABR");
  Touch("Data/Exp1/061523/143010/run.abr.orig");
  // Three of the four files match the pattern, the one ending in .ABR in spite of its capitals.
  // run.abr.orig does not match, so it makes a fourth entry just when it is the file picked.
  const struct {
    const char* name;
    size_t listed;  // the folder's list, the picked file's own entry included
  } picks[] = {{"v\u00e9lo two sp.abr", 3}, {"acc\u00e9nt.ABR", 3}, {"Cell1.abr", 3}, {"run.abr.orig", 4}};
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.name);
    // One screen serves all the picks, so the record of calls has to start afresh for each.
    screen_.calls.clear();
    answerer_.nextFileAnswer((dir_ / "Data/Exp1/061523/143010" / pick.name).string());
    CellDataFileBrowse(screen_);
    EXPECT_EQ(screen_.calls, "experiments;cells;read;");
    ASSERT_EQ(screen_.cellData.entries.size(), pick.listed);
    ASSERT_GE(screen_.cellData.selected, 0);
    const RunFileListEntry& chosen = screen_.cellData.entries[static_cast<size_t>(screen_.cellData.selected)];
    EXPECT_EQ(chosen.text, pick.name);
    ASSERT_NE(chosen.record, nullptr);
    // The entry's folder joined with the picked name must lead to the real file, also when the
    // name has spaces or letters beyond ASCII.
    EXPECT_TRUE(fs::is_regular_file(fs::path(chosen.record->directory) / pick.name));
  }
}

TEST_F(DataFilesOpenTest, ScanFilePickBecomesTheListOfFilesEntry) {
  const std::string folder = (dir_ / "Data/Exp1/061523/143010").string();
  // The files are handed over in the order 3, 1, 2, so the sorted names expected below show that
  // the pick is put in order.
  const std::vector<std::string> files = {Touch("Data/Exp1/061523/143010/00003.RI2"),
                                          Touch("Data/Exp1/061523/143010/00001.RI2"),
                                          Touch("Data/Exp1/061523/143010/00002.RI2")};
  // A folder kept in the fields is where the dialog starts, ahead of the default data folder from
  // SetUp.
  screen_.fields.scanFileFolder = "/runs";
  answerer_.nextFilesAnswer(files);
  ScanFilesBrowse(screen_);

  const FileDialogRequest asked = answerer_.fileDialogs().at(0);
  EXPECT_EQ(asked.caption, "Select centrifuge data files to process (^A for all)");
  EXPECT_EQ(asked.directory, "/runs");
  EXPECT_EQ(asked.kind, FileDialogKind::OpenSeveral);
  EXPECT_EQ(asked.fileName, "");
  EXPECT_EQ(asked.defaultExtension, "");

  EXPECT_EQ(screen_.calls, "experiments;sets;selected;");
  ASSERT_EQ(screen_.scanSets.entries.size(), 1u);
  EXPECT_EQ(screen_.scanSets.selected, 0);
  EXPECT_EQ(screen_.scanSets.entries[0].text, "List of files");
  // A reference to the record in the list, so the check at the end sees it if clearing the
  // screen's own set reaches it.
  const CFileInfo& copy = *screen_.scanSets.entries[0].record;
  EXPECT_EQ(copy.names, (std::vector<std::string>{"00001.RI2", "00002.RI2", "00003.RI2"}));
  EXPECT_EQ(copy.directory, folder);
  EXPECT_EQ(copy.sourceKind, 4);  // intensity
  // The screen's set keeps kind 1 while the entry in the list has 4, so the two records cannot
  // stand in for each other.
  EXPECT_EQ(screen_.fields.set.sourceKind, 1);
  EXPECT_NE(screen_.fields.pickTime, 0);
  EXPECT_EQ(screen_.fields.pickTime, screen_.fields.set.runDate);
  // The list holds its own copy of the set.
  screen_.fields.set.names.clear();
  EXPECT_EQ(copy.names.size(), 3u);
}

TEST_F(DataFilesOpenTest, CancelLeavesTheScreenAsItWas) {
  // Values of an earlier pick, there to be lost if a cancelled dialog wrote anything.
  screen_.fields.pick.experimentPath = "/old/Exp";
  screen_.fields.set.directory = "/old/Exp/061523/143010";
  answerer_.nextFilesAnswer(std::nullopt);
  // Called directly and not through ScanFilesBrowse, so that the return value can be checked: a
  // cancelled dialog gives 2.
  EXPECT_EQ(DataFilesOpen(screen_, "Select centrifuge data files to process (^A for all)", "/old", kScanFileFilter, "",
                          "", kOpenScanFiles),
            2);
  EXPECT_EQ(screen_.calls, "");  // the set list keeps the set shown
  EXPECT_EQ(screen_.fields.pick.experimentPath, "/old/Exp");
  EXPECT_EQ(screen_.fields.set.directory, "/old/Exp/061523/143010");

  answerer_.nextFileAnswer(std::nullopt);
  screen_.calls.clear();
  CellDataFileBrowse(screen_);
  EXPECT_EQ(screen_.calls, "");
}


// The Centrifuge box names the files of the pick just made: nothing of an
// earlier pick on the same screen stays with it, and a file picked with the
// scans that numbers no scan (the information file a simulation writes
// beside its scans matches their pattern) leaves the range to the scans.
TEST_F(DataFilesOpenTest, EachPickShowsTheRangeOfItsOwnScanFiles) {
  // Makes scans 1 to count and returns their paths in number order: 129 with RA1 gives 00001.RA1
  // to 00129.RA1. The five digits, the point and the closing zero need 7 of the buffer's 16
  // characters; the extension is added outside it.
  const auto numbered = [this](const std::string& folder, int count, const std::string& extension) {
    std::vector<std::string> paths;
    for (int n = 1; n <= count; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%05d.", n);
      paths.push_back(Touch(folder + "/" + name + extension));
    }
    return paths;
  };
  const std::vector<std::string> equilibrium = numbered("Data/Eq/121726/120000", 129, "RA1");
  const std::vector<std::string> velocity = numbered("Data/Vel/121726/110000", 90, "RA1");
  std::vector<std::string> simulated = numbered("Data/Sim/121726/114622", 79, "IPS");
  // This makes 80 picked files with 79 scan numbers among them.
  simulated.push_back(Touch("Data/Sim/121726/114622/XLIinfo.IPS"));

  struct Pick {
    const char* name;
    std::vector<std::string> files;
    const char* shown;
  };
  // The order matters: the single file comes right after the 129 scans on the same screen, so a
  // last number left from them would show in its text. In the third pick the end iterator is left
  // out, so elements 4 to 8 are taken, which are files 00005 to 00009.
  const Pick picks[] = {
      {"all 129 scans", equilibrium, "00001-00129"},
      {"one file of 90, after 129", {velocity[0]}, "1 selected  "},
      {"scans 5 to 9 of 90", {velocity.begin() + 4, velocity.begin() + 9}, "00005-00009"},
      {"79 simulated scans and their information file", simulated, "00001-00079"},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.name);
    answerer_.nextFilesAnswer(pick.files);
    ScanFilesBrowse(screen_);
    // Still one entry after several picks: the new set takes the place of the former one.
    ASSERT_EQ(screen_.scanSets.entries.size(), 1u);
    EXPECT_EQ(screen_.scanSets.entries[0].record->SelectionText(), pick.shown);
  }
}

}  // namespace
}  // namespace brunvel
