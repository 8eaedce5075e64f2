// The Quorbin dialog's widget-free rules: preference digits to buttons, box
// reading, and the result state behind the save question.
#include "screens/analysis/quorbin_dialog_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

TEST(QuorbinDialogModel, PreferenceDigitsLatchTheButtonsFromTheLeft) {
  using Six = std::array<bool, 6>;
  const struct {
    int32_t value;
    Six on;  // w, n, Y1, Y2, z, z+1
  } cases[] = {
      {110010, {true, true, false, false, true, false}},   // the default: w, n, z
      {1, {false, false, false, false, false, true}},      // only z+1
      {7110010, {true, true, false, false, true, false}},  // only the last six digits count
      {0, {}},
      {999999, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(QuorbinButtonDigits<6>(c.value), c.on) << c.value;
  // The default of plot 3: Hy, z and w.
  EXPECT_EQ(QuorbinButtonDigits<4>(1110), (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(QuorbinButtonMask(QuorbinButtonDigits<6>(110010)), 1 | 2 | 16);
}

TEST(QuorbinDialogModel, BoxesReadTheirLeadingNumbers) {
  QuorbinBoxTexts texts;
  texts.points = "17 points";
  texts.nMer = "x";
  texts.y0 = "0.05abc";
  texts.sigma1 = "";
  texts.range = " 0.4";
  texts.max12 = "[none]";
  texts.cScale = "";
  QuorbinBoxValues v = QuorbinBoxesRead(texts);
  EXPECT_EQ(v.points, 17);
  EXPECT_EQ(v.nMer, 0);
  EXPECT_TRUE(v.y0Given);
  EXPECT_DOUBLE_EQ(v.y0, 0.05);
  EXPECT_FALSE(v.sigma1Given);
  EXPECT_DOUBLE_EQ(v.range, 0.4);
  EXPECT_EQ(v.max12, 0.0);
  EXPECT_EQ(v.cScale, NO_VALUE);
  texts.cScale = "[none]";
  texts.y0 = "abc";
  texts.sigma1 = "2";
  v = QuorbinBoxesRead(texts);
  EXPECT_EQ(v.cScale, NO_VALUE);
  EXPECT_TRUE(v.y0Given);
  EXPECT_EQ(v.y0, 0.0);
  EXPECT_TRUE(v.sigma1Given);
  EXPECT_EQ(v.sigma1, 2.0);
  texts.cScale = "3.29";
  EXPECT_DOUBLE_EQ(QuorbinBoxesRead(texts).cScale, 3.29);
}

TEST(QuorbinDialogModel, ResultStateDecidesTheSaveQuestion) {
  QuorbinResultState state;
  EXPECT_FALSE(state.LeavingAsks());
  state.AnalysisEnded(true, false);  // a message: nothing changes
  EXPECT_FALSE(state.exists());
  state.AnalysisEnded(false, false);
  EXPECT_TRUE(state.LeavingAsks());
  state.AnalysisEnded(false, true);
  EXPECT_TRUE(state.exists());
  EXPECT_FALSE(state.LeavingAsks());
  state.AnalysisEnded(true, false);
  EXPECT_TRUE(state.saved());
  state.AnalysisEnded(false, false);  // a redraw after saving is unsaved again
  EXPECT_TRUE(state.LeavingAsks());
  state.ExperimentChanged();
  EXPECT_FALSE(state.exists());
  EXPECT_FALSE(state.saved());
  EXPECT_FALSE(state.LeavingAsks());
}

// A run of five scans at three speeds (the first two, the next two, the last),
// the fourth marked bad; cut from a set of three wavelengths, it keeps the
// numbers of the set's files, 1, 4, 7, 10, 13.
CellScanData2 ThreeSpeedRun() {
  CellScanData2 run;
  const int speeds[] = {12000, 12000, 16000, 16000, 20000};
  int number = 1;
  for (const int rpm : speeds) {
    CentrifugeParams& p = run.ScanAppend().params;
    p.scanNum = static_cast<int16_t>(number);
    number += 3;
    p.speedRpm = rpm + 3;  // as measured
    p.speedRpmNominal = rpm;
  }
  CellInfo& info = run.cellInfo;
  info.numScansTaken = 5;
  info.nSpeeds = 3;
  const int16_t firsts[] = {0, 2, 4};
  for (int k = 0; k < 3; ++k) {
    info.scanAtSpeed[k] = firsts[k];
    info.speedForScans[k] = speeds[firsts[k]];
  }
  info.badScanSet.insert(3);
  return run;
}

TEST(QuorbinDialogModel, TheScanListNamesEachScansSpeedAndStartsOnTheLast) {
  const std::vector<QuorbinScanChoice> choices = QuorbinScanChoices(ThreeSpeedRun(), 4.0);
  ASSERT_EQ(choices.size(), 4u);
  const char* texts[] = {"Scan 1 at 12,000 rpm (speed 1 of 3)", "Scan 4 at 12,000 rpm (speed 1 of 3)",
                         "Scan 7 at 16,000 rpm (speed 2 of 3)", "Scan 13 at 20,000 rpm (speed 3 of 3)"};
  const int scans[] = {0, 1, 2, 4};
  for (size_t k = 0; k < choices.size(); ++k) {
    EXPECT_EQ(choices[k].text, texts[k]);
    EXPECT_EQ(choices[k].scan, scans[k]);
  }
  EXPECT_EQ(QuorbinDefaultScanChoice(choices), 3);
  EXPECT_EQ(QuorbinDefaultScanChoice({}), -1);

  // One speed: no stage named; the scan's own speed when no stage was found.
  CellScanData2 single;
  single.ScanAppend().params.speedRpm = 45000;
  single.scans[0].params.scanNum = 1;
  single.cellInfo.numScansTaken = 1;
  ASSERT_EQ(QuorbinScanChoices(single, 4.0).size(), 1u);
  EXPECT_EQ(QuorbinScanChoices(single, 4.0)[0].text, "Scan 1 at 45,000 rpm");
}

// A file of several wavelengths names the one each scan is analysed at: the
// scan's own where each scan holds one (an absorbance run scanned at three
// wavelengths in turn, its files numbered in the order taken), the column the
// analysis reads where each holds several (the middle one, the first of
// fewer than four). A monochromator that reached 281 nm for 280 made one.
TEST(QuorbinDialogModel, TheScanListNamesTheWavelengthWhereTheFileHoldsSeveral) {
  const auto oneColumnRun = [](std::vector<float> wavelengths) {
    CellScanData2 run;
    for (size_t k = 0; k < wavelengths.size(); ++k) {
      ScanRecord& scan = run.ScanAppend();
      scan.params.scanNum = static_cast<int16_t>(88 + k);
      scan.params.speedRpm = 30000;
      scan.params.waveLengthNm = wavelengths[k];
      scan.columns.resize(1);
    }
    run.cellInfo.numScansTaken = static_cast<int16_t>(wavelengths.size());
    return run;
  };
  const auto columnsRun = [](std::vector<uint16_t> tenths) {
    CellScanData2 run;
    for (int k = 0; k < 2; ++k) {
      ScanRecord& scan = run.ScanAppend();
      scan.params.scanNum = static_cast<int16_t>(5 + k);
      scan.params.speedRpm = 30000;
      scan.params.waveLengthNm = tenths[0] / 10.0f;
      scan.columns.resize(tenths.size());
    }
    for (size_t c = 0; c < tenths.size(); ++c) run.columnWavelengths[static_cast<uint16_t>(c)] = tenths[c];
    run.cellInfo.numScansTaken = 2;
    return run;
  };
  const struct {
    const char* what;
    CellScanData2 run;
    std::vector<std::string> texts;
  } cases[] = {
      {"three wavelengths in turn", oneColumnRun({280.0f, 230.0f, 260.0f}),
       {"Scan 88 at 30,000 rpm, 280.0 nm", "Scan 89 at 30,000 rpm, 230.0 nm", "Scan 90 at 30,000 rpm, 260.0 nm"}},
      {"one wavelength, as the monochromator reached it", oneColumnRun({280.0f, 281.0f, 280.0f}),
       {"Scan 88 at 30,000 rpm", "Scan 89 at 30,000 rpm", "Scan 90 at 30,000 rpm"}},
      {"three columns a scan", columnsRun({2500, 2600, 2700}),
       {"Scan 5 at 30,000 rpm, 250.0 nm", "Scan 6 at 30,000 rpm, 250.0 nm"}},
      {"five columns a scan", columnsRun({2500, 2600, 2700, 2800, 2900}),
       {"Scan 5 at 30,000 rpm, 260.0 nm", "Scan 6 at 30,000 rpm, 260.0 nm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<QuorbinScanChoice> choices = QuorbinScanChoices(c.run, 4.0);
    std::vector<std::string> texts;
    for (const QuorbinScanChoice& choice : choices) texts.push_back(choice.text);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(QuorbinDialogModel, TheScanMaskHoldsTheOneScanChosen) {
  for (const int scan : {0, 31, 32, 4000, kScanBitWords * 32 - 1}) {
    const auto mask = QuorbinScanMask(scan);
    int set = 0;
    for (size_t w = 0; w < mask.size(); ++w)
      for (int b = 0; b < 32; ++b)
        if ((mask[w] >> b) & 1u) {
          ++set;
          EXPECT_EQ(static_cast<int>(w) * 32 + b, scan);
        }
    EXPECT_EQ(set, 1) << scan;
  }
  const auto none = QuorbinScanMask(-1);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](uint32_t w) { return w == 0; }));
}

// The tables go to the experiment's folder: two folders up from a file in a
// run folder (date and time folders), else the folder that holds the file,
// never a folder above the experiment.
TEST(QuorbinDialogModel, TheFilesGoToTheExperimentFolderOfTheCellDataFile) {
  const struct {
    const char* data;
    const char* folder;
  } cases[] = {
      {"/home/u/Brunvel/XLA386/040505/125508/C.abr", "/home/u/Brunvel/XLA386"},
      {"/home/u/Brunvel/expF/F.abr", "/home/u/Brunvel/expF"},
      {"/home/u/Brunvel/expF/cells/F.abr", "/home/u/Brunvel/expF/cells"},
      {"/home/u/Brunvel/expF/125508/F.abr", "/home/u/Brunvel/expF/125508"},                // no date folder above
      {"/home/u/Brunvel/expF/131399/125508/F.abr", "/home/u/Brunvel/expF/131399/125508"},  // month 13
  };
  for (const auto& c : cases) EXPECT_EQ(QuorbinOutputFolder(c.data), c.folder) << c.data;
  EXPECT_EQ(QuorbinFilesWrittenText("/d/expF/F.abr", "/d/expF"),
            "The Quorbin tables and plot file were written:\n/d/expF/F_QuorbinTables.txt\n/d/expF/F_QuorbinPlot.txt");
}

}  // namespace
}  // namespace brunvel
