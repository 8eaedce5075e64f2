// Picking run files through the prompt service's answerer.
#include "ui/files/run_file_pickers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/preference_set.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/combo_box_file.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Scripted answers stand in for the file dialog, so RunFilesBrowse can be run on small folder
// trees made in a temporary directory. The picked path is followed from the answer into the
// RunFilePick, the list of experiments, the CFileInfo set and the preference actualPathData. An
// answer has to be queued before the browse that uses it, and the recorded dialogs then show what
// was asked for. The later tests pass such a CFileInfo on to the lists and boxes that display it,
// and the tests without the fixture work on text alone.
class RunFilePickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pick inside a run folder layout overwrites this global preference, so it is kept here and
    // put back in TearDown; otherwise the temporary path would leak into later tests.
    saved_ = thePreferences.actualPathData;
    PromptService::SetAnswerer(&answerer_);
  }
  void TearDown() override {
    // The service holds a pointer to a member of the fixture, so it has to be taken out before the
    // fixture is destroyed.
    PromptService::SetAnswerer(nullptr);
    thePreferences.actualPathData = saved_;
  }
  std::string Touch(const fs::path& relative) {
    // An ofstream does not create folders, so the parents are made first. The unnamed stream
    // closes at the end of its statement, which puts the file on disk before its path is returned.
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative) << "x";
    return (dir_ / relative).string();
  }

  testing::TempDir dir_;
  std::string saved_;
  testing::ScriptedAnswerer answerer_;
};

TEST(RunFilePickerFilters, QtFormKeepsDescriptionsAndPatterns) {
  // The description already ends in its pattern and the conversion adds the pattern again in
  // parentheses, hence "(*.abr)" twice. Qt separates the filters with ";;".
  EXPECT_EQ(FileDialogFilterText(kCellDataFileFilter), "Cell data files (*.abr) (*.abr);;All files (*)");
  const std::string scans = FileDialogFilterText(kScanFileFilter);
  EXPECT_EQ(scans.substr(0, scans.find(";;")),
            "Ultracentrifuge interference (nnnnnn.IPc) (*.IP1 *.IP2 *.IP3 *.IP4 *.IP5 *.IP6 *.IP7 *.IP8 *.IPS)");
  EXPECT_NE(scans.find(";;Ultracentrifuge multi-wavelength (*.mwrs) (*.mwrs);;"), std::string::npos);
  EXPECT_EQ(scans.substr(scans.rfind(";;")), ";;All files (*)");
}

TEST_F(RunFilePickers, APickInARunFolderFindsTheExperiment) {
  const std::string file = Touch("Data/Exp1/011523/134502/00001.RA1");
  // A second, empty experiment makes the list two entries long, so the selection has to find Exp1
  // among its siblings.
  fs::create_directories(dir_ / "Data/Exp2");
  answerer_.nextFileAnswer(file);
  RunFilePick pick;
  RunFileChoice experiments;
  CFileInfo set;
  // The old name shows that a pick replaces the names in the set and does not add to them.
  set.names = {"old"};
  EXPECT_EQ(RunFilesBrowse("Select centrifuge data files to process (^A for all)", "/start", "", "", kScanFileFilter,
                           pick, experiments, set, true),
            1);
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Select centrifuge data files to process (^A for all)");
  EXPECT_EQ(answerer_.fileDialogs()[0].directory, "/start");

  // The folders are read upwards from the file: 134502 is the time, 011523 the date, Exp1 the
  // experiment, and the folder above that, Data, becomes the preference.
  const std::string root = (dir_ / "Data").string();
  EXPECT_EQ(thePreferences.actualPathData, root);
  EXPECT_EQ(pick.experimentPath, root + "/Exp1");
  EXPECT_EQ(pick.dateFolder, "011523");
  EXPECT_EQ(pick.timeFolder, "134502");
  EXPECT_EQ(pick.pickedFileName, "00001.RA1");
  EXPECT_EQ(pick.extension, ".RA1");
  ASSERT_EQ(experiments.entries.size(), 2u);
  ASSERT_GE(experiments.selected, 0);
  EXPECT_EQ(experiments.entries[static_cast<size_t>(experiments.selected)].text, "Exp1");
  EXPECT_EQ(set.names, std::vector<std::string>{file});  // with multi-select the set holds the picked path
  EXPECT_EQ(set.directory, root + "/Exp1/011523/134502");
}

TEST_F(RunFilePickers, SeveralFilesGiveTheFolderThenTheirSortedNames) {
  const std::string third = Touch("Data/Exp1/011523/134502/00003.RA1");
  const std::string first = Touch("Data/Exp1/011523/134502/00001.RA1");
  const std::string second = Touch("Data/Exp1/011523/134502/00002.RA1");
  // The answer is out of order on purpose: 3, 1, 2 has to come back as 1, 2, 3.
  answerer_.nextFilesAnswer(std::vector<std::string>{third, first, second});
  RunFilePick pick;
  RunFileChoice experiments;
  CFileInfo set;
  ASSERT_EQ(RunFilesBrowse("Select centrifuge data files to process (^A for all)", "", "", "", kScanFileFilter, pick,
                           experiments, set, true),
            1);
  EXPECT_EQ(answerer_.fileDialogs().at(0).kind, FileDialogKind::OpenSeveral);
  const std::string folder = (dir_ / "Data/Exp1/011523/134502").string();
  // Several files are held as the folder followed by bare names, while a single pick is held as
  // one full path, so code reading names has to tell the two forms apart.
  EXPECT_EQ(set.names, (std::vector<std::string>{folder, "00001.RA1", "00002.RA1", "00003.RA1"}));
  // The layout is recognised from the folder of the files.
  EXPECT_EQ(set.directory, folder);
  EXPECT_EQ(pick.timeFolder, "134502");
  EXPECT_EQ(pick.experimentPath, (dir_ / "Data/Exp1").string());
  // The picked name is the first after sorting, not 00003.RA1, which the answer gave first.
  EXPECT_EQ(pick.pickedFileName, "00001.RA1");

  // Without multi-select the dialog picks one file and no names are kept.
  answerer_.nextFileAnswer(first);
  // The same set still holds four names from the pick before, so the empty list below shows that
  // they were cleared.
  ASSERT_EQ(
      RunFilesBrowse("Cell data files to open", "", "abr", "*.abr", kCellDataFileFilter, pick, experiments, set, false),
      1);
  EXPECT_EQ(answerer_.fileDialogs().at(1).kind, FileDialogKind::Open);
  EXPECT_EQ(answerer_.fileDialogs().at(1).defaultExtension, "abr");
  EXPECT_TRUE(set.names.empty());
}

TEST_F(RunFilePickers, APickOutsideTheLayoutOrCancelled) {
  const std::string file = Touch("loose/Cell1.abr");
  thePreferences.actualPathData = "/unchanged";
  RunFilePick pick;
  pick.experimentPath = "old";
  pick.dateFolder = "old";
  RunFileChoice experiments;
  experiments.selected = 3;
  CFileInfo set;

  // No value stands for a cancelled dialog: the result is 2 and the outputs keep what they held.
  answerer_.nextFileAnswer(std::nullopt);
  EXPECT_EQ(
      RunFilesBrowse("Cell data files to open", "", "abr", "*.abr", kCellDataFileFilter, pick, experiments, set, false),
      2);
  EXPECT_EQ(pick.experimentPath, "old");
  EXPECT_EQ(experiments.selected, 3);

  // A file outside the experiment/date/time layout still counts as picked. The layout fields are
  // emptied and the selection becomes -1, but the directory is filled in and the preference stays.
  answerer_.nextFileAnswer(file);
  EXPECT_EQ(
      RunFilesBrowse("Cell data files to open", "", "abr", "*.abr", kCellDataFileFilter, pick, experiments, set, false),
      1);
  EXPECT_EQ(pick.experimentPath, "");
  EXPECT_EQ(pick.dateFolder, "");
  EXPECT_EQ(experiments.selected, -1);
  EXPECT_EQ(set.directory, (dir_ / "loose").string());
  EXPECT_TRUE(set.names.empty());
  EXPECT_EQ(thePreferences.actualPathData, "/unchanged");

  Touch("loose/Cell2.ABR");
  Touch("loose/00001.RA1");
  RunFileChoice cells;
  RunFilesComboFill(cells, set, pick.pickedFileName);
  // Of the three files in the folder two are listed: the extension matches in either case, so
  // Cell2.ABR is in and 00001.RA1 is out.
  ASSERT_EQ(cells.entries.size(), 2u);
  ASSERT_GE(cells.selected, 0);
  EXPECT_EQ(cells.entries[static_cast<size_t>(cells.selected)].text, "Cell1.abr");
  EXPECT_EQ(cells.entries[0].record->sourceKind, 8);
}

// The box the dc/dt screen and Quorbin show a picked cell data file in: the
// folder's cell data files with the pick selected, and a pick the cell data
// pattern does not take added at the end, selected, with its record.
TEST_F(RunFilePickers, APickedCellDataFileIsSelectedInTheBoxEvenWhenThePatternLeavesItOut) {
  Touch("run/Cell1.abr");
  Touch("run/Cell2.abr");
  Touch("run/00001.RA1");
  CFileInfo record;
  record.PathSplit((dir_ / "run/Cell2.abr").string());
  CComboBoxFile combo;
  combo.ComboItemAdd("left over");

  CellDataComboShowPicked(combo, record, "Cell2.abr");
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText().toStdString(), "Cell2.abr");
  ASSERT_NE(combo.ItemRecord(combo.currentIndex()), nullptr);
  EXPECT_EQ(combo.ItemRecord(combo.currentIndex())->directory, (dir_ / "run").string());

  record.PathSplit((dir_ / "run/00001.RA1").string());
  CellDataComboShowPicked(combo, record, "00001.RA1");
  // The box is filled afresh: two cell data files plus the added pick make 3, where adding to the
  // earlier entries would give 5.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(combo.currentText().toStdString(), "00001.RA1");
  ASSERT_NE(combo.ItemRecord(2), nullptr);
  EXPECT_EQ(combo.ItemRecord(2)->directory, (dir_ / "run").string());
}

// The set box shows the range of the files picked: from the first to the last.
TEST(ScanFilesPick, ListOfFilesEntryWithTheDataKindAndTheRangeOfItsNames) {
  struct Case {
    std::vector<std::string> names;
    const char* folder;
    const char* first;
    int32_t kind;
    const char* range;
  };
  // The kind follows the extension, and for MW1 also a leading channel letter: 00001.MW1 gives 2,
  // B00001.MW1 gives 3. The range joins the first and last names whatever the gaps, so 7, 12 and
  // 40 read 00007-00040.
  const Case cases[] = {
      {{"/d/Exp1/011523/134502/00001.RA1"}, "/d/Exp1/011523/134502", "00001.RA1", 1, "1 selected  "},
      {{"/d/run", "00001.RI2", "00002.RI2", "00003.RI2"}, "/d/run", "00001.RI2", 4, "00001-00003"},
      {{"/d/run", "00007.RA1", "00012.RA1", "00040.RA1"}, "/d/run", "00007.RA1", 1, "00007-00040"},
      {{"/d/run/00001.MW1"}, "/d/run", "00001.MW1", 2, "1 selected  "},  // no channel letter: sample
      {{"/d/run/B00001.MW1"}, "/d/run", "B00001.MW1", 3, "1 selected  "},
  };
  for (const Case& c : cases) {
    CFileInfo set;
    for (const std::string& name : c.names) set.NameAdd(name);
    RunFileChoice list;
    ScanFilesPickListAdd(set, list);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.entries[0].text, "List of files");
    const CFileInfo& copy = *list.entries[0].record;
    EXPECT_EQ(copy.directory, c.folder);
    EXPECT_EQ(copy.names.front(), c.first);
    // A single path is split into folder and name and stays one name; otherwise the leading folder
    // entry moves to the directory, so four names become three.
    EXPECT_EQ(copy.names.size(), c.names.size() == 1 ? 1u : c.names.size() - 1);
    EXPECT_EQ(copy.sourceKind, c.kind) << c.first;
    EXPECT_EQ(copy.SelectionText(), c.range);
    EXPECT_NE(copy.runDate, 0);
    // The kind found is written to the copy in the list alone; for the RI2 files the copy has 4
    // while the set passed in still has 1.
    EXPECT_EQ(set.sourceKind, 1);
  }
}

}  // namespace
}  // namespace brunvel
