// XL-I scan-file export: names, line layouts, overwrite questions, refused
// names, and a run written and read back through the text scan-file reader.
#include "files/xli_scan_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/services/prompt_services.h"
#include "files/centrifuge_scan_file.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// A run of two absorbance scans at 280 nm; points with standard deviations
// when stdDevs is set, and one deleted point in scan 1.
CellScanData2 TwoScanRun(bool stdDevs) {
  CellScanData2 run;
  run.cellInfo.dataType = 'R';
  if (stdDevs) run.cellInfo.flags |= kCellStdDev;
  // Wavelength columns are keyed in tenths of a nanometre, so 2800 is the 280.0f given in the scan
  // parameters below.
  run.WavelengthColumnGetOrAdd(2800);
  for (int s = 0; s < 2; ++s) {
    ScanRecord& scan = run.ScanAppend();
    // The values are set by position and depend on the field order of the parameters. Scan 0 has
    // 1234 s elapsed and scan 1 has 2234 s. The w2t value has more digits than the file keeps, so
    // the tests see its rounding.
    scan.params = {42000, 42000, 1234 + 1000 * s, 20.1f, 1.2345678e10f * (s + 1), 280.0f, 1, 0, 3, 0, 0, 0};
    ScanColumn& column = scan.columns.emplace_back();
    for (int i = 0; i < 3; ++i)
      column.points.push_back({6.0f + 0.0125f * i, 0.25f * (i + 1) + s, 0.0f, stdDevs ? 0.01f * (i + 1) : 0.0f});
  }
  // This deletes the middle point of scan 1, at radius 6.0125, leaving 6.0 and 6.025 to be
  // exported.
  run.ScanMarkAdd(1, 0, 1);
  return run;
}

// Routes the box with choices to the answerer for the lifetime of the object.
struct ScopedChoices {
  // The answerer is captured by reference and must outlive this object.
  explicit ScopedChoices(testing::ScriptedAnswerer& answerer) {
    promptServices().choice = [&answerer](const ChoiceRequest& request) { return answerer.answerChoice(request); };
  }
  // Member initialisers run before the constructor body, so the table is taken over before choice
  // is replaced, although it is declared below the constructor.
  testing::ScopedTable<PromptServices> table{promptServices()};
};

TEST(XliScanExport, NamesAndLines) {
  testing::TempDir dir;
  XliExportSettings settings;
  settings.directory = dir.path().string();
  settings.extension = "RA2";
  CellScanData2 run = TwoScanRun(false);
  bool all = false;
  // Scan index 0 and file number 12 are independent; the number is padded to five digits by
  // default. In the header, 1.2345678e10 is rounded to six digits and becomes 123457.E5.
  ASSERT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 12, all, settings), kXliWritten);
  EXPECT_EQ(FileText(dir / "00012.RA2"),
            "Put your description here\r\n"
            "R 1 20.1 42000 0001234  123457.E5 280.0 1\r\n"
            "   6.0000    2.50000E-01    0.00000E+00\r\n"
            "   6.0125    5.00000E-01    0.00000E+00\r\n"
            "   6.0250    7.50000E-01    0.00000E+00\r\n");

  // Interference: type letter P, two values a line; the deleted point is left
  // out; a long time widens its field.
  settings.extension = "IP2";
  // With prefix "x", three digits and file number 7, the name becomes x007_280.0nm.IP2. The run's
  // dataType is still 'R'; the letter P and the two-value lines come with the IP2 extension.
  settings.wavelengthInName = true;
  settings.description = "Exported";
  settings.prefix = "x";
  settings.digits = 3;
  // The offset is added to the written signals: the first point of scan 1 goes from 1.25 to 2.25
  // and the last from 1.75 to 2.75.
  settings.signalOffset = 1.0;
  run.scans[1].params.elapsedSec = 123456789;
  // A small value keeps exponent 0 and loses its fraction: 12345.6 is written as 12346.E0.
  run.scans[1].params.w2t = 12345.6f;
  ASSERT_EQ(XliScanFilesWrite(run, 1, 0, 2800, 7, all, settings), kXliWritten);
  EXPECT_EQ(FileText(dir / "x007_280.0nm.IP2"),
            "Exported\r\n"
            "P 1 20.1 42000 123456789   12346.E0 280.0 1\r\n"
            "   6.0000    2.25000E+00\r\n"
            "   6.0250    2.75000E+00\r\n");
}

TEST(XliScanExport, OverwriteQuestionsAndRefusedNames) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  XliExportSettings settings;
  settings.directory = dir.path().string();
  settings.extension = "RA1";
  const CellScanData2 run = TwoScanRun(false);
  for (const char* name : {"00001.RA1", "00002.RA1", "00003.RA1"}) std::ofstream(dir / name) << "old";
  bool all = false;

  // Nobody to ask: nothing is overwritten and the export stops.
  EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 1, all, settings), kXliCancelled);
  EXPECT_EQ(FileText(dir / "00001.RA1"), "old");

  // Installed only after the first call, which needs to run with no one to answer.
  ScopedChoices choices(answerer);
  // The first number is the index of the button pressed, in the order checked below: 0 Yes, 1 Yes
  // to all, 2 No, 3 Cancel. No skips this file, while Cancel tells the caller to stop; both leave
  // the old file alone.
  answerer.nextChoiceAnswer({2, -1, -1});
  EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 1, all, settings), kXliSkipped);
  answerer.nextChoiceAnswer({3, -1, -1});
  EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 1, all, settings), kXliCancelled);
  EXPECT_EQ(FileText(dir / "00001.RA1"), "old");
  ASSERT_EQ(answerer.choices().size(), 2u);
  const ChoiceRequest asked = answerer.choices()[0];
  EXPECT_EQ(asked.caption, "Writing XL-I scan files");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "Yes to all", "No", "Cancel"}));
  EXPECT_EQ(asked.texts[0], "This XLI scan file already exists. Do you want to overwrite it?");
  EXPECT_NE(asked.texts[1].find(" / 00001.RA1"), std::string::npos);

  // "Yes to all" overwrites this file and the next without asking again.
  answerer.nextChoiceAnswer({1, -1, -1});
  EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 2, all, settings), kXliWritten);
  // The flag is passed by reference, and the caller hands it on to the next call. File 3 is
  // therefore overwritten without a question, and the count of choices stays at 3.
  EXPECT_TRUE(all);
  EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 3, all, settings), kXliWritten);
  EXPECT_EQ(answerer.choices().size(), 3u);
  EXPECT_NE(FileText(dir / "00003.RA1"), "old");

  // Name parts that would leave the folder are refused before anything is written.
  for (const auto& [prefix, extension] :
       std::vector<std::pair<std::string, std::string>>{{"../up", "RA1"}, {"a/b", "RA1"}, {"", ""}, {"", "R/1"}}) {
    // The flag all is still true here, so the refusal cannot come from an overwrite question. An
    // empty extension is refused as well as a slash in either part.
    settings.prefix = prefix;
    settings.extension = extension;
    EXPECT_EQ(XliScanFilesWrite(run, 0, 0, 2800, 4, all, settings), kXliWriteFailed);
  }
  // One message for each of the four refused names, which also shows that the cancelled and
  // skipped exports above raised none.
  EXPECT_EQ(answerer.messages().size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "up00004.RA1"));
}

// Every scan written and read back gives the same run.
TEST(XliScanExport, ReadsBackToTheSameRun) {
  for (bool stdDevs : {false, true}) {
    SCOPED_TRACE(stdDevs ? "with standard deviations" : "without");
    testing::TempDir dir;
    XliExportSettings settings;
    settings.directory = dir.path().string();
    settings.extension = "RA3";
    settings.description = "Lysozyme 0.5 mg/ml";
    // The run itself sets no cell number; the 3 expected after reading comes from this setting by
    // way of the file header.
    settings.cellNumber = 3;
    const CellScanData2 run = TwoScanRun(stdDevs);
    bool all = false;
    CellScanData2 back;
    float w2t = 0.0f;
    int32_t interference = 0;
    WindowlessScanFileScreen screen;
    for (int s = 0; s < run.ScanCount(); ++s) {
      ASSERT_EQ(XliScanFilesWrite(run, s, 0, 2800, s + 1, all, settings), kXliWritten);
      ScanFileReadRequest request;
      // The fixed "0000" matches the five-digit name only for file numbers below 10.
      request.path = (dir / ("0000" + std::to_string(s + 1) + ".RA3")).string();
      // Both files are read into the same run, the second as scan 1, so the loop has to go in scan
      // order.
      request.scanIndex = s;
      request.wavelengthColumn = -1;
      request.wavelengthMin = 200.0f;
      request.wavelengthMax = 800.0f;
      ASSERT_EQ(CentrifugeScanFileRead(screen, request, back, interference, w2t), 0);
    }
    ASSERT_EQ(back.ScanCount(), 2);
    EXPECT_EQ(std::string(back.title.descr), "Lysozyme 0.5 mg/ml");
    EXPECT_EQ(back.cellInfo.cellNum, 3);
    EXPECT_EQ(back.cellInfo.dataType, 'R');
    // Without standard deviations the file still has a third column, filled with zeros, and
    // reading it must not set the flag.
    EXPECT_EQ((back.cellInfo.flags & kCellStdDev) != 0, stdDevs);
    for (int s = 0; s < 2; ++s) {
      const CentrifugeParams& a = run.scans[s].params;
      const CentrifugeParams& b = back.scans[s].params;
      EXPECT_EQ(b.speedRpm, a.speedRpm);
      EXPECT_EQ(b.elapsedSec, a.elapsedSec);
      EXPECT_FLOAT_EQ(b.tempDegC, a.tempDegC);
      // Rounding to six digits changes a value by at most 0.5 in 100000, which is the 5e-6
      // allowed. Here 1.2345678e10 comes back as 1.23457e10, about 1.8e-6 off.
      EXPECT_NEAR(b.w2t, a.w2t, a.w2t * 5e-6);  // six significant digits
      EXPECT_FLOAT_EQ(b.waveLengthNm, 280.0f);
      EXPECT_EQ(b.waveLengthNum, 1);
      std::vector<ScanPoint> expected, got;
      std::vector<int32_t> indices;
      int marks = 0;
      // Both runs are asked with the same arguments. The file of scan 1 holds two points, so the
      // sizes agree only if this call leaves out the deleted point of the original.
      run.ScanPointsGet(s, 0, false, true, false, expected, indices, marks);
      back.ScanPointsGet(s, 0, false, true, false, got, indices, marks);
      // An ASSERT, because the loop indexes expected by the size of got.
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].radius, expected[i].radius);
        EXPECT_FLOAT_EQ(got[i].signal, expected[i].signal);
        EXPECT_FLOAT_EQ(got[i].stdDev, expected[i].stdDev);
      }
    }
  }
}

}  // namespace
}  // namespace brunvel
