// The scan summary's rows: deviations by comparison indices, the scan types
// of an equilibrium run, the wavelength columns and the average row.
#include "screens/preprocessor/scan_summary_rows.h"

#include <gtest/gtest.h>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::SyntheticCellRun;

// Five points per scan, all with the same signal; the five reappears in the point count column.
CellScanData2 FlatRun(int scans) {
  return SyntheticCellRun(scans, 5, [](int, float) { return 0.5f; });
}

TEST(ScanSummaryRows, WithoutComparisonValuesTheFlagNamesWhatIsMissing) {
  const CellScanData2 run = FlatRun(3);
  // No comparison values are passed, so column 9 shows a text chosen by the flag alone. Three
  // scans give four rows because the average row follows them.
  for (const auto& [flag, text] : {std::pair{0, ".abr only"}, std::pair{1, "need m+b"}, std::pair{2, "need m+b"}}) {
    const std::vector<SummaryRow> rows = SummaryRows(run, {{}, 0, 0, flag});
    ASSERT_EQ(rows.size(), 4u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(rows[static_cast<size_t>(s)][9], text);
  }
}

TEST(ScanSummaryRows, DeviationsRunFromTheFirstIndexToTheReference) {
  const CellScanData2 run = FlatRun(8);
  // First index 2, reference 5: four values, the last of which is the reference's own.
  const std::vector<SummaryRow> rows = SummaryRows(run, {{0.25, 0.5, 0.75, 0.0}, 2, 5, 1});
  // Value i belongs to scan 2 + i. The fourth value falls on the reference, scan 5, where a label
  // replaces the 0.0, and scans outside 2 to 5 stay empty.
  const char* expected[8] = {"", "", "2.500000e-01", "5.000000e-01", "7.500000e-01", "Ref scan", "", ""};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(rows[static_cast<size_t>(s)][9], expected[s]) << s;
}

TEST(ScanSummaryRows, ScanColumnsAndTheAverageRow) {
  CellScanData2 run = FlatRun(2);
  run.scans[0].params.speedRpm = 40000;
  run.scans[1].params.speedRpm = 40010;
  // The nominal speed differs from the actual one so that the two columns can be told apart: 40000
  // in the first, 40010 in the second.
  run.scans[1].params.speedRpmNominal = 40000;
  // Shown with one decimal, so 20.04 becomes 20.0.
  run.scans[1].params.tempDegC = 20.04f;
  run.scans[1].params.waveLengthNm = 280.0f;
  run.scans[1].params.elapsedSec = 3600;
  run.scans[1].params.w2t = 1.5e10f;
  const std::vector<SummaryRow> rows = SummaryRows(run, {});
  const SummaryRow expected{"2",     "40000",   "40010",     "20.0", "1.500000e+10", "3600", "5",
                            "280.0", "sed vel", ".abr only", ""};
  EXPECT_EQ(rows[1], expected);
  EXPECT_EQ(rows[2][0], "AVERAGE");
  EXPECT_EQ(rows[2][1], " 40005.00");  // mean of the actual speeds
  EXPECT_EQ(SummaryHeaders(false)[7], "WaveLn");
  EXPECT_EQ(SummaryTitle(&run), "Summary of scans (type R)");
  EXPECT_EQ(SummaryTitle(nullptr), "Summary of scans");
}

TEST(ScanSummaryRows, EquilibriumRunNamesDataBlankAndCorrectedScans) {
  CellScanData2 run = FlatRun(8);
  run.cellInfo.flags |= kCellEquilibrium;
  // Scans are named in order: five data scans, then two blanks numbered from 1 again, and the
  // eighth, beyond both counts, is the corrected one.
  run.blankInfo.nDataScans = 5;
  run.blankInfo.nBlankScans = 2;
  const std::vector<SummaryRow> rows = SummaryRows(run, {});
  const char* expected[8] = {"data 1", "data 2", "data 3", "data 4", "data 5", "blank 1", "blank 2", "corrected"};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(rows[static_cast<size_t>(s)][8], expected[s]);
}

TEST(ScanSummaryRows, MultiWavelengthRangeAndOffsets) {
  CellScanData2 run = FlatRun(2);
  run.MwlFormatSet(3);
  // Wavelengths are stored in tenths of a nanometre, so 2855 is shown as 285.5.
  run.columnWavelengths = {{0, 2800}, {1, 2855}, {2, 2900}};
  for (ScanRecord& scan : run.scans) {
    // Each scan needs one column per wavelength; the copies differ only in their time offsets,
    // which the offset rows list.
    scan.columns.resize(3, scan.columns[0]);
    scan.columns[1].timeOffset = 2.5f;
    scan.columns[2].timeOffset = 5.0f;
  }
  EXPECT_TRUE(SummaryMultiWavelength(&run));
  EXPECT_EQ(SummaryHeaders(true)[7], "#waveL");
  EXPECT_EQ(SummaryRows(run, {})[0][7], "3");
  EXPECT_EQ(SummaryWavelengthRange(run), "280.0 - 290.0");
  // The selection holds scan indices, so 1 yields the rows of scan number 2, one for each
  // wavelength.
  const auto rows = SummaryOffsetRows(run, {1});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::array<std::string, 4>{"2", "2", "285.5", "      2.5"}));
  // With no scan selected a single row carries a hint spread over its cells.
  const auto none = SummaryOffsetRows(run, {});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0][0], "Select");
  EXPECT_EQ(none[0][1], "1 or more");
  EXPECT_EQ(none[0][2], "scans");
}

}  // namespace
}  // namespace brunvel
