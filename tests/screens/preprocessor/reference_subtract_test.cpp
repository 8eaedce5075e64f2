// The sample/reference combination: its checks in order, and -log10(Is/Ir)
// of a known pair, integer counts included.
#include "screens/preprocessor/reference_subtract.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::SyntheticCellRun;

// Sets the intensity type and both flags so that the combine test can see them replaced and
// cleared.
CellScanData2 Intensities(int scans, float value) {
  CellScanData2 run = SyntheticCellRun(scans, 10, [=](int, float) { return value; });
  run.cellInfo.dataType = 'I';
  run.cellInfo.flags |= kCellIntensity | kCellStdDev;
  return run;
}

TEST(SampleReferenceMismatch, NamesTheFirstDifference) {
  // The fallback to an empty text makes an unreported mismatch fail the comparison instead of
  // reading an empty optional.
  EXPECT_EQ(SampleReferenceMismatch(Intensities(20, 1), Intensities(19, 1)).value_or(""),
            "Sample has 20 scans and reference has 19");
  CellScanData2 s = Intensities(2, 1), r = Intensities(2, 1);
  r.mwlFormat = 3;
  EXPECT_EQ(SampleReferenceMismatch(s, r).value_or(""),
            "Both sample and reference must be the same multi-wavelength format");
  // Scan 0: sample 260.0 and 280.0 nm, reference 260.0 and 270.0 nm. The
  // smaller wavelength where the sorted lists part is the one surely missing
  // from the other run (280.0 could still follow in a longer list).
  s.mwlFormat = r.mwlFormat = 3;
  // Wavelengths are kept in tenths of a nanometre, so 2700 is told as 270.0. The table alone is
  // not enough: the loop below also gives each scan a second column that points to entry 1.
  s.columnWavelengths = {{0, 2600}, {1, 2800}};
  r.columnWavelengths = {{0, 2600}, {1, 2700}};
  for (CellScanData2* run : {&s, &r}) {
    for (ScanRecord& scan : run->scans) {
      scan.columns.push_back(scan.columns[0]);
      scan.columns[1].column = 1;
    }
  }
  EXPECT_EQ(SampleReferenceMismatch(s, r).value_or(""), "In scan 0, sample is missing wavelength 270.0");
  // With the runs swapped the same wavelength is named, but the blame moves to the reference.
  EXPECT_EQ(SampleReferenceMismatch(r, s).value_or(""), "In scan 0, reference is missing wavelength 270.0");
  EXPECT_FALSE(SampleReferenceMismatch(s, s).has_value());
}

TEST(SampleReferenceCombine, AbsorbanceOfKnownPairsWithBadPairsDropped) {
  // Each good pair gives -log10(500 / 1000) = log10(2), about 0.301.
  CellScanData2 sample = Intensities(2, 500.0f), reference = Intensities(2, 1000.0f);
  sample.scans[0].columns[0].points[3].signal = 0.0f;      // ratio 0: dropped
  reference.scans[0].columns[0].points[5].signal = -4.0f;  // ratio < 0: dropped
  reference.scans[0].columns[0].points[6].signal = 0.0f;   // reference 0: dropped
  reference.scans[1].columns[0].points.resize(7);          // shorter column: 7 pairs
  // The jitter and the mark are set only to show that combining resets them.
  sample.scans[1].columns[0].jitterAdjust = 0.5f;
  sample.scans[1].deletedMarks.insert({8, 0});
  int steps = 0;
  // The callback runs once per scan, hence two steps for two scans.
  SampleReferenceCombine(sample, reference, [&] { ++steps; });
  EXPECT_EQ(steps, 2);
  const auto& first = sample.scans[0].columns[0].points;
  ASSERT_EQ(first.size(), 7u);
  // The stored point count has to follow the dropped pairs: 10 - 3 = 7.
  EXPECT_EQ(sample.scans[0].params.nPoints, 7);
  for (const ScanPoint& p : first) EXPECT_NEAR(p.signal, std::log10(2.0), 1e-6);
  // The survivors are points 0, 1, 2, 4, 7, 8 and 9, so position 3 now holds the old point 4 at
  // 6.04.
  EXPECT_FLOAT_EQ(first[3].radius, 6.04f);  // points 3, 5 and 6 are gone
  EXPECT_EQ(sample.scans[1].columns[0].points.size(), 7u);
  EXPECT_TRUE(sample.scans[1].deletedMarks.empty());
  EXPECT_EQ(sample.scans[1].columns[0].jitterAdjust, 0.0f);
  EXPECT_EQ(sample.cellInfo.dataType, 'R');
  EXPECT_EQ(sample.cellInfo.flags & (kCellIntensity | kCellStdDev), 0);
}

TEST(SampleReferenceCombine, IntegerCountsBecomeRealsBeforeTheRatio) {
  CellScanData2 sample = Intensities(1, 0.0f), reference = Intensities(1, 0.0f);
  for (CellScanData2* run : {&sample, &reference}) {
    run->mwlFormat = 4;
    // This flag marks the signals as integer counts. Combining must convert them before dividing,
    // and the last check wants the flag cleared, since the results are reals.
    run->fileIndex.fileFormatFlags |= kIndexRawSignalInteger | kIndexMwlFormatMask;
    run->columnWavelengths = {{0, 2800}};
  }
  // 250 / 2500 is 0.1, whose -log10 is exactly 1; dividing the unconverted storage as floats would
  // not be a test of the counts.
  for (ScanPoint& p : sample.scans[0].columns[0].points) p.SignalCountSet(250);
  for (ScanPoint& p : reference.scans[0].columns[0].points) p.SignalCountSet(2500);
  ASSERT_FALSE(SampleReferenceMismatch(sample, reference).has_value());
  SampleReferenceCombine(sample, reference);
  for (const ScanPoint& p : sample.scans[0].columns[0].points) EXPECT_NEAR(p.signal, 1.0, 1e-6);
  EXPECT_EQ(sample.fileIndex.fileFormatFlags & kIndexRawSignalInteger, 0u);
}

}  // namespace
}  // namespace brunvel
