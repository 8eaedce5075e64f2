// The analysis page's data rows against the control data: scrolling keeps
// typed values and spreads a chain head's value, row-number clicks link and
// unlink runs, deletion moves every later data set up, the file list's boxes,
// the 32-file and data-set-order refusals and default limits per molar mass.
#include <gtest/gtest.h>

#include "screens/control/analysis_rows.h"

#include <cstdio>
#include <memory>

#include "files/cell_records.h"
#include "files/cell_scan_data.h"
#include "screens/control/control_screen_scroll.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;

class AnalysisRowsTest : public ::testing::Test {
 protected:
  AnalysisRowsTest() : screen_(prefs_) {
    ControlFileRecord& c =
        testing::CurrentModelSet(screen_, ControlTestModel("Rows", {"A", "B"}, {}, {0, 1}, {{4, "M"}}));
    c.numDataSets = 14;
    for (int d = 0; d < 14; ++d) c.cellFile[d].baseName = "run" + std::to_string(d);
    screen_.ViewSet(&view_);
  }
  ControlFileRecord& c() { return screen_.record(); }
  std::string& Edit(int id) { return view_.texts[{ControlPage::kAnalysis, id}]; }
  // The page's scroll: read the rows back, move, show the stored values.
  void ScrollTo(int first) {
    RowsToControlData(screen_, state_, c().firstRow, c().firstRow + 9, selection_);
    c().firstRow = first;
    for (int r = 0; r < 10; ++r)
      Edit(kRowLoadConcEdit + 4 * r) = std::to_string(c().loadConc[first + r][0]).substr(0, 3);
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
  FakeControlView view_;
  AnalysisRowState state_;
  std::array<int, 10> selection_{};
};

TEST_F(AnalysisRowsTest, ScrollingKeepsTypedValuesAndSpreadsAChainHead) {
  // Data sets 8..12 one physical cell; 9 of them are shown from row 0.
  for (int d = 9; d <= 12; ++d) c().masterCell[d] = 8;
  Edit(kRowLoadConcEdit + 4 * 8) = "2.5";
  Edit(kRowLoadConcEdit + 4 * 3) = "1.5";
  Edit(kRowYOffsetEdit + 3) = "0.1";
  ScrollTo(4);
  EXPECT_EQ(c().loadConc[3][0], 1.5);
  EXPECT_EQ(c().yOffset[3], 0.1);
  // The head's value reached the hidden members 10..12, not the shown 9.
  EXPECT_EQ(c().loadConc[10][0], 2.5);
  EXPECT_EQ(c().loadConc[12][0], 2.5);
  EXPECT_NE(c().loadConc[9][0], 2.5);
  EXPECT_NE(c().loadConc[13][0], 2.5);
  ScrollTo(0);
  EXPECT_EQ(Edit(kRowLoadConcEdit + 4 * 3), "1.5");
  // A meniscus read back only when the data set uses its own.
  c().meniscusGiven[2] = true;
  Edit(kRowMeniscusEdit + 2) = "5.91";
  Edit(kRowMeniscusEdit + 1) = "5.8";
  RowsToControlData(screen_, state_, 0, 9, selection_);
  EXPECT_EQ(c().meniscus[2], 5.91);
  EXPECT_EQ(c().meniscus[1], NO_VALUE);
}

TEST_F(AnalysisRowsTest, VerticalScrollCodes) {
  const struct {
    int code, position, first;
    std::optional<int> result;
  } cases[] = {
      {0, 0, 0, std::nullopt}, {0, 0, 5, 4},  {1, 0, 22, std::nullopt}, {1, 0, 21, 22},
      {2, 0, 3, 0},            {3, 0, 5, 15}, {3, 0, 18, 22},           {3, 0, 22, std::nullopt},
      {6, 0, 0, std::nullopt}, {7, 0, 3, 22}, {5, 7, 7, std::nullopt},  {5, 9, 7, 9},
  };
  for (const auto& t : cases)
    EXPECT_EQ(ScrollFirstFor(t.code, t.position, t.first, kControlDataSets, kAnalysisPageRows), t.result)
        << t.code << " " << t.first;
  // Three components: the component bar never moves.
  for (int code : {1, 3, 5, 7}) EXPECT_EQ(ScrollFirstFor(code, 2, 0, 3, 4).value_or(0), 0) << code;
}

TEST_F(AnalysisRowsTest, RowNumberClicksLinkRuns) {
  RunNumberClick(c(), &view_, 0);
  EXPECT_EQ(c().masterCell[0], -1);  // the first data set has nothing above
  c().masterCell[1] = c().masterCell[2] = 0;
  Edit(kRowLoadConcEdit) = "7";
  RunNumberClick(c(), &view_, 3);
  EXPECT_EQ(c().masterCell[3], 0);
  EXPECT_TRUE(c().loadConcReadOnly[3][0]);
  EXPECT_TRUE(c().loadConcHeld[3][5]);
  EXPECT_EQ(Edit(kRowLoadConcEdit + 4 * 3), "7");
  EXPECT_TRUE((view_.readOnlyStates[{ControlPage::kAnalysis, kRowLoadConcEdit + 12}]));
  // A second click makes it distinct again; a constant ratio keeps its lock.
  c().constantRatio[1] = true;
  RunNumberClick(c(), &view_, 3);
  EXPECT_EQ(c().masterCell[3], -1);
  EXPECT_FALSE(c().loadConcReadOnly[3][0]);
  EXPECT_TRUE(c().loadConcReadOnly[3][1]);
}

TEST_F(AnalysisRowsTest, DeletingAChainHeadFreesTheNextAndMovesRowsUp) {
  // Data sets 2-4 one cell, 6-7 one cell.
  c().masterCell[3] = c().masterCell[4] = 2;
  c().masterCell[7] = 6;
  c().loadConc[3][1] = 3.0;
  c().meniscus[5] = 5.95;
  c().loadConcHeld[5][1] = true;
  c().extCoeffPath[1][5] = "spectrum.txt";
  c().molParCell[1][5] = 123.0;
  c().cellRun[5] = std::make_shared<CellScanData2>();
  const CellScanData2* run5 = c().cellRun[5].get();
  state_.selIndex[5] = 4;
  state_.listsFolder[5] = false;
  DataFileList list;
  DataFileEntry folder{std::make_shared<CFileInfo>(), false};
  folder.file->dataSetMask = 0b1111;  // data sets 0..3
  list.Append(folder);
  DataFileEntry browsed = BrowsedFileEntry("/elsewhere/b.abr", 5, 0);
  list.Append(browsed);

  DataSetShiftUp(c(), state_, list, 2);
  EXPECT_EQ(c().masterCell[2], -1);  // former 3 heads the chain now
  EXPECT_EQ(c().masterCell[3], 2);
  EXPECT_EQ(c().loadConc[2][1], 3.0);
  EXPECT_EQ(c().masterCell[5], -1);
  EXPECT_EQ(c().masterCell[6], 5);  // former 7, linked to former 6
  EXPECT_EQ(c().meniscus[4], 5.95);
  EXPECT_TRUE(c().loadConcHeld[4][1]);
  EXPECT_EQ(c().extCoeffPath[1][4], "spectrum.txt");
  EXPECT_EQ(c().molParCell[1][4], 123.0);
  EXPECT_EQ(c().cellRun[4].get(), run5);
  EXPECT_EQ(c().cellRun[13], nullptr);
  EXPECT_TRUE(c().cellFile[13].baseName.empty());
  EXPECT_EQ(c().cellFile[2].baseName, "run3");
  EXPECT_EQ(state_.selIndex[4], 4);
  EXPECT_FALSE(state_.listsFolder[4]);
  EXPECT_EQ(folder.file->dataSetMask, 0b111);
  EXPECT_EQ(browsed.file->dataSetMask, 1 << 4);
}

TEST_F(AnalysisRowsTest, BrowsedFileIsListedOnlyInItsRow) {
  DataFileList list;
  for (int k = 0; k < 2; ++k) list.Append({std::make_shared<CFileInfo>(), false});
  list.entries[0].file->baseName = "f0";
  list.entries[1].file->baseName = "f1";
  ASSERT_TRUE(list.Append(BrowsedFileEntry("/other/x.abr", 14, 0)));
  EXPECT_EQ(list.ForDataSet(14).size(), 1u);
  EXPECT_EQ(list.ForDataSet(13).size(), 0u);
  c().cellRun[14] = std::make_shared<CellScanData2>();  // loaded from the same path before it changed on disk
  DataFileTake(c(), list, state_, 14, 0);
  EXPECT_EQ(c().cellFile[14].baseName, "x");
  EXPECT_EQ(c().cellRun[14], nullptr) << "the file is read again";

  // A folder file chosen in row 13 lists the folder files in every row.
  list.entries[0].file->dataSetMask = 1 << 13;
  DataFileTake(c(), list, state_, 13, 0);
  EXPECT_EQ(state_.selIndex[13], 0);
  EXPECT_EQ(list.ForDataSet(13).size(), 2u);
  EXPECT_EQ(list.ForDataSet(14).size(), 1u);
}

TEST_F(AnalysisRowsTest, RefusalsAndLimits) {
  EXPECT_EQ(DataFileChoiceRefusal(c(), 14), std::nullopt);
  EXPECT_EQ(DataFileChoiceRefusal(c(), 15), "Before you can select data set #16, you have to select #15");
  EXPECT_EQ(BrowseLimitMessage(),
            "You already have the maximum of 32 run files; you must delete one of them if you want select another");
  DataFileList full;
  for (int k = 0; k < kMaxDataFiles; ++k) ASSERT_TRUE(full.Append({std::make_shared<CFileInfo>(), false}));
  EXPECT_FALSE(full.Append(BrowsedFileEntry("/x.abr", 3, 0)));
  EXPECT_EQ(full.entries.size(), 999u);

  // Default limits of a molar component divided by its molar mass; g/L untouched.
  ModelRecord& model = screen_.currentModel();
  model.loadConcentrations[0] = {1.0, 100.0, 0, 0, 0};
  model.loadConcentrations[1] = {2.0, 200.0, 0, 0, 0};
  view_.texts[{ControlPage::kScreen, 1312}] = "50000";
  view_.texts[{ControlPage::kScreen, 1313}] = "20000";
  c().loadConcUnits[5][0] = 1;
  c().loadConcUnits[5][1] = 0;
  c().loadConcLo[5][1] = 7.0;
  DataSetDefaultLimitsSet(screen_, 5);
  EXPECT_DOUBLE_EQ(c().loadConcLo[5][0], 1.0 / 50000.0);
  EXPECT_DOUBLE_EQ(c().loadConcHi[5][0], 100.0 / 50000.0);
  EXPECT_EQ(c().loadConcLo[5][1], 7.0);
}

TEST(AnalysisRowsSpectra, AMultiWavelengthRunGivesItsSpectraToTheSpeciesOfTheirNamesAndAllWavelengths) {
  ControlFileRecord c;
  c.speciesName[0] = "A";
  c.speciesName[1] = "B";
  c.extCoeffPath[1][2] = "kept.txt";
  auto run = std::make_shared<CellScanData2>();
  run->mwlFormat = 1;
  run->fileIndex.fileFormatFlags = kIndexMwlFormatMask;
  for (uint16_t w : {2600, 2800, 2950}) run->columnWavelengths[w] = w;
  run->nDeconvSpecies = 2;
  std::snprintf(run->deconvSpecies[0].name, sizeof run->deconvSpecies[0].name, "A");
  std::snprintf(run->deconvSpecies[0].extCoeffPath, sizeof run->deconvSpecies[0].extCoeffPath, "/spectra/a.txt");
  std::snprintf(run->deconvSpecies[1].name, sizeof run->deconvSpecies[1].name, "X");  // no species of that name
  std::snprintf(run->deconvSpecies[1].extCoeffPath, sizeof run->deconvSpecies[1].extCoeffPath, "/spectra/x.txt");
  c.cellRun[2] = run;
  DataSetSpectraTake(c, 2);
  EXPECT_EQ(c.extCoeffPath[0][2], "/spectra/a.txt");
  EXPECT_EQ(c.extCoeffPath[1][2], "kept.txt");
  EXPECT_EQ(c.wavelengthsToFit[2].bitCount, 3);
  EXPECT_EQ(c.wavelengthsToFit[2].words, std::vector<uint32_t>{0x7u});

  run->mwlFormat = 0;  // one wavelength: nothing taken
  c.wavelengthsToFit[3] = {};
  c.cellRun[3] = run;
  DataSetSpectraTake(c, 3);
  EXPECT_EQ(c.wavelengthsToFit[3].bitCount, 0);
  EXPECT_TRUE(c.extCoeffPath[0][3].empty());
}

}  // namespace
}  // namespace brunvel
