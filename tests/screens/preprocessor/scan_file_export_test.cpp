// The scan-file export: extensions, groups, descriptions, example names and
// the start-number check; runs written and read back through the text
// scan-file reader (identical and corrected data, deleted points, a blank
// set of an equilibrium run) and an export stopped at an overwrite question.
#include "screens/preprocessor/scan_file_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/services/prompt_services.h"
#include "files/centrifuge_scan_file.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "config/directory_questions.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// scans absorbance scans at 280 nm numbered from 11, four points each.
CellScanData2 ScanRun(int scans) {
  CellScanData2 run;
  run.cellInfo.dataType = 'R';
  run.cellInfo.cellNum = 2;
  // Registers 280.0 nm, in tenths, as the run's wavelength column before scans are added.
  run.WavelengthColumnGetOrAdd(2800);
  for (int s = 0; s < scans; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = {42000, 42000, 600 * (s + 1), 20.0f, 1.0e10f * (s + 1), 280.0f, 1, static_cast<int16_t>(11 + s),
                   4, 0, 0, 0};
    ScanColumn& column = scan.columns.emplace_back();
    // Adding the scan index to the signal keeps the scans a whole unit apart, so a scan read into
    // the wrong slot shows up in the comparison.
    for (int i = 0; i < 4; ++i) column.points.push_back({6.0f + 0.01f * i, 0.5f + 0.1f * i + s, 0.0f, 0.0f});
  }
  return run;
}

// Reads scan file path into slot s of back.
void ReadBack(const std::filesystem::path& path, int s, CellScanData2& back) {
  WindowlessScanFileScreen screen;
  ScanFileReadRequest request;
  request.path = path.string();
  request.scanIndex = s;
  // No column is named in advance; the 200-800 nm window is wide enough for the 280 nm of the test
  // scans.
  request.wavelengthColumn = -1;
  request.wavelengthMin = 200.0f;
  request.wavelengthMax = 800.0f;
  float w2t = 0.0f;
  int32_t interference = 0;
  // A fatal assertion leaves only this helper, so the calling test goes on after a failed read.
  ASSERT_EQ(CentrifugeScanFileRead(screen, request, back, interference, w2t), 0) << path;
}

// Gives the go-ahead for every folder without asking or creating anything; the tests that use it
// export into a temporary folder that already exists.
int FolderCheck(bool, const std::string&) { return 1; }

TEST(ScanFileExport, ExtensionsGroupsAndTexts) {
  CellInfo info;
  info.dataType = 'R';
  info.cellNum = 3;
  EXPECT_EQ(ExportDefaultExtension(info), "RA3");
  // A nonzero simulation length puts S in the place of the cell number, turning RA3 into RAS.
  info.simInfoLength = 100;
  EXPECT_EQ(ExportDefaultExtension(info), "RAS");
  info.dataType = 'E';
  EXPECT_EQ(ExportDefaultExtension(info), "IPS");
  // A known source path wins over the derived extension, even for simulated data.
  std::snprintf(info.scanFilePath, sizeof info.scanFilePath, "/runs/a/00001.RI1");
  EXPECT_EQ(ExportDefaultExtension(info), "RI1");

  CellScanData2 eq = ScanRun(13);
  eq.cellInfo.flags |= kCellEquilibrium;
  // The 13 scans split into data 0-4, first blank set 5-7, second blank set 8-11 and, from 5 + 7 =
  // 12 on, data minus blank.
  eq.blankInfo.nDataScans = 5;
  eq.blankInfo.nBlankScans = 7;
  eq.blankInfo.nBlankSets = 2;
  eq.blankInfo.blankSets[0].nScans = 3;
  eq.blankInfo.blankSets[1].nScans = 4;
  EXPECT_EQ(ExportScanRange(eq, kExportData), std::make_pair(0, 4));
  EXPECT_EQ(ExportScanRange(eq, kExportBlankSet1 + 1), std::make_pair(8, 11));
  EXPECT_EQ(ExportScanRange(eq, kExportDataMinusBlank), std::make_pair(12, 12));
  // With no blank scans the set sizes no longer count, and a blank group falls back to the whole
  // run, 0-12.
  eq.blankInfo.nBlankScans = 0;
  EXPECT_EQ(ExportScanRange(eq, kExportBlankSet1 + 1), std::make_pair(0, 12));
  EXPECT_EQ(ExportDescription(kExportBlankSet1 + 1, "Lysozyme"), "Blank set 2");
  EXPECT_EQ(ExportDescription(kExportDataMinusBlank, "Lysozyme"), "Lysozyme - blank(s)");

  // The sample number 1234 is fitted to the digit count: zeros fill it on the left for 5 or 9
  // digits, and only 123 is left for 3. The separate-wavelength flag adds the _234nm part.
  EXPECT_EQ(ExportExampleName("", 5, "", false, "RA1"), "01234.RA1");
  EXPECT_EQ(ExportExampleName("a", 3, "b", false, "RA1"), "a123b.RA1");
  EXPECT_EQ(ExportExampleName("", 9, "", true, "RA1"), "000001234_234nm.RA1");
  int value = -1;
  // The largest start number is the largest one the digits can hold, 99 for two digits and 99999
  // for five. Empty text is accepted as 0, and starting from -1 proves that the value was written.
  EXPECT_EQ(StartNumberRefusal("100", 2, value), "Starting scan number must be 0-99");
  EXPECT_EQ(StartNumberRefusal("12x", 5, value), "\"12x\" is not a valid number. Use digits only.");
  EXPECT_EQ(StartNumberRefusal("", 5, value), std::nullopt);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(StartNumberRefusal("99999", 5, value), std::nullopt);
  EXPECT_EQ(value, 99999);
  EXPECT_TRUE(NamePartsRefusal("../up", "", "RA1").has_value());
  EXPECT_TRUE(NamePartsRefusal("", "a/b", "RA1").has_value());
  // The length is given explicitly because a plain literal would end at the embedded null and test
  // only "R".
  EXPECT_TRUE(NamePartsRefusal("", "", std::string("R\0A", 3)).has_value());
  EXPECT_TRUE(NamePartsRefusal("a:b", "", "RA1").has_value()) << "what the writer would refuse";
  EXPECT_FALSE(NamePartsRefusal("run.", "_x", "RA1").has_value());
}

TEST(ScanFileExport, IdenticalAndCorrectedDataReadBack) {
  CellScanData2 run = ScanRun(3);
  // The two corrections add up to 0.02 + 1 = 1.02, the amount by which the corrected export lowers
  // scan 1. The identical export must leave the signals as they are, and radii stay the same in
  // both.
  run.scans[1].columns[0].jitterAdjust = 0.02f;
  run.scans[1].columns[0].fringeShift = 1;
  run.ScanMarkAdd(2, 0, 1);
  for (bool corrected : {false, true}) {
    SCOPED_TRACE(corrected ? "corrected" : "identical");
    // A new folder for each pass keeps the second export from meeting the files of the first.
    testing::TempDir dir;
    ScanExportChoice choice;
    choice.directory = dir.path().string();
    choice.extension = "RA2";
    choice.corrected = corrected;
    // The deleted point stays in the file, so the point counts still agree and the reader can turn
    // it back into a mark.
    choice.removeDeletedPoints = false;
    const ScanExportResult result = ScanFilesExport(run, choice, "Lysozyme", FolderCheck);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(ExportResultMessage(result, choice.directory),
              "3 scan files written into directory " + choice.directory);
    CellScanData2 back;
    // The original scan numbers 11 to 13 are padded to five digits, so the first file is
    // 00011.RA2.
    for (int s = 0; s < 3; ++s) ReadBack(dir / ("000" + std::to_string(11 + s) + ".RA2"), s, back);
    for (int s = 0; s < 3; ++s) {
      const double lowered = corrected && s == 1 ? 1.02 : 0.0;
      const auto& expected = run.scans[static_cast<size_t>(s)].columns[0].points;
      const auto& got = back.scans[static_cast<size_t>(s)].columns[0].points;
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].radius, expected[i].radius);
        EXPECT_NEAR(got[i].signal, expected[i].signal - lowered, 1e-5);
      }
    }
    std::vector<ScanMark> marks;
    EXPECT_EQ(back.scans[2].BadPointsList(0, marks), 1);  // the deleted point is a mark again
    EXPECT_EQ(marks.at(0).point, 1);
  }
}

TEST(ScanFileExport, DeletedScansAndPointsLeftOutAndNumbersFromTheStart) {
  // Scan 1 is left out whole and scan 2 loses one point. The scans at indexes 0 and 2 therefore
  // become 007 and 008, and the second file holds 4 - 1 = 3 points.
  CellScanData2 run = ScanRun(3);
  run.cellInfo.badScanSet = {1};
  run.ScanMarkAdd(2, 0, 1);
  testing::TempDir dir;
  ScanExportChoice choice;
  choice.directory = dir.path().string();
  choice.extension = "RA2";
  choice.originalNumbers = false;
  choice.startNumber = 7;
  choice.digits = 3;
  EXPECT_EQ(ScanFilesExport(run, choice, "", FolderCheck).written, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "007.RA2"));
  ASSERT_TRUE(std::filesystem::exists(dir / "008.RA2"));  // the bad scan takes no number
  CellScanData2 back;
  ReadBack(dir / "008.RA2", 0, back);
  EXPECT_EQ(back.scans[0].columns[0].points.size(), 3u);
}

TEST(ScanFileExport, BlankSetOfAnEquilibriumRun) {
  CellScanData2 run = ScanRun(6);
  run.cellInfo.flags |= kCellEquilibrium;
  // Data takes indexes 0-1, the first blank set index 2 and the second set indexes 3-4. As
  // numbering starts at 11, the second set is written as 00014 and 00015, and 00013 must not
  // appear.
  run.blankInfo.nDataScans = 2;
  run.blankInfo.nBlankScans = 3;
  run.blankInfo.nBlankSets = 2;
  run.blankInfo.blankSets[0].nScans = 1;
  run.blankInfo.blankSets[1].nScans = 2;
  testing::TempDir dir;
  ScanExportChoice choice;
  choice.directory = dir.path().string();
  choice.extension = "RA2";
  choice.group = kExportBlankSet1 + 1;
  EXPECT_EQ(ScanFilesExport(run, choice, "Lysozyme", FolderCheck).written, 2);
  std::ifstream in(dir / "00014.RA2");
  std::string line;
  std::getline(in, line);
  // The group's own description replaces the sample name. Lines end in CR LF and getline removes
  // only the LF, so the CR is still there.
  EXPECT_EQ(line, "Blank set 2\r");
  EXPECT_TRUE(std::filesystem::exists(dir / "00015.RA2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "00013.RA2"));
}

TEST(ScanFileExport, YesForAllAsksNoMoreForTheOtherWavelengthFolders) {
  CellScanData2 run;
  run.cellInfo.dataType = 'R';
  run.cellInfo.cellNum = 2;
  // Three wavelengths in two scans make six files in three folders.
  run.MwlFormatSet(4);
  const uint16_t wavelengths[] = {2300, 2600, 2800};
  for (const uint16_t w : wavelengths) run.WavelengthColumnGetOrAdd(w);
  for (int s = 0; s < 2; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = {42000, 42000, 600 * (s + 1), 20.0f, 1.0e10f * (s + 1), 280.0f, 1, static_cast<int16_t>(11 + s),
                   4, 0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      std::vector<ScanPoint> points;
      for (int i = 0; i < 4; ++i) points.push_back({6.0f + 0.01f * i, 0.5f + 0.1f * i + s, 0.0f, 0.0f});
      // Looking up a wavelength that is already registered gives the column it has, so the scans
      // share the three columns made above.
      scan.ColumnAdd(run.WavelengthColumnGetOrAdd(wavelengths[c]), points, 4, {wavelengths[c], 0.0f});
    }
  }
  testing::TempDir dir;
  ScanExportChoice choice;
  choice.directory = dir.path().string();
  choice.extension = "RA2";
  choice.separateDirectories = true;
  std::vector<bool> asked;
  const auto check = [&asked](bool ask, const std::string& folder) {
    asked.push_back(ask);
    std::filesystem::create_directories(folder);
    // The call is recorded before this test, so only the first folder answers for all. The later
    // folders are still passed to the check, but with asking turned off.
    return asked.size() == 1 ? kOutputFolderUseForAll : kOutputFolderUse;
  };
  EXPECT_EQ(ScanFilesExport(run, choice, "", check).written, 6);
  EXPECT_EQ(asked, (std::vector<bool>{true, false, false}));
}

TEST(ScanFileExport, CancelAtAnOverwriteQuestionCountsTheFilesWritten) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedTable<PromptServices> table{promptServices()};
  promptServices().choice = [&answerer](const ChoiceRequest& request) { return answerer.answerChoice(request); };
  // The answer is queued before the export, which takes it at its first overwrite question.
  answerer.nextChoiceAnswer({3, -1, -1});  // "Cancel"
  CellScanData2 run = ScanRun(5);
  testing::TempDir dir;
  // Number 14 belongs to index 3, so 11, 12 and 13 are written before the question comes up. The
  // temporary stream closes at the end of this statement, so the file is on disk before the export
  // starts.
  std::ofstream(dir / "00014.RA2") << "old";
  ScanExportChoice choice;
  choice.directory = dir.path().string();
  choice.extension = "RA2";
  const ScanExportResult result = ScanFilesExport(run, choice, "", FolderCheck);
  EXPECT_EQ(result.written, 3);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(ExportResultMessage(result, "/d"), "3 scan files written into directory /d\nbefore Cancel");
  EXPECT_FALSE(std::filesystem::exists(dir / "00015.RA2"));
  // A result with nothing written has its own sentence and names no folder.
  EXPECT_EQ(ExportResultMessage({}, "/d"), "No scan files were written");
}

}  // namespace
}  // namespace brunvel
