/*
 * Checks that a run as the screen holds it reaches the dc/dt computation with the right scans,
 * points, wavelengths and header values. A CellScanDataSource joins a run with a wavelength mask,
 * and the CellData functions answer from it; changes made to the run after the source was built
 * are seen too. CellDataScanGet counts scans and columns from 1, while the selection and
 * wavelength queries count from 0. The last test sends a calculated boundary through the
 * computation, the averaging and the weight averages, in this order, because the steps hand on
 * their results through shared DCDT state.
 */
#include "files/dcdt_cell_data_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_averages.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/weight_averages.h"

namespace brunvel {
namespace {

TEST(DcdtCellDataSource, DimensionsAndWavelengthsOfTheScreensRun) {
  CellScanData2 run;
  for (int s = 0; s < 9; ++s) run.ScanAppend();
  run.cellInfo.numScansTaken = 9;
  // Both ends are included. The seventh scan has no partner, so seven scans make three pairs.
  run.ScanRangeSelect(1, 7);  // seven selected scans: three pairs
  const uint16_t wavelengths[3] = {2300, 2600, 2800};
  ASSERT_GE(run.WavelengthsSet(3, wavelengths), 0);
  // One flag per wavelength; the middle one is left out.
  const std::vector<bool> mask{true, false, true};
  const CellScanDataSource source(run, mask);

  int32_t columns = 0, pairs = 0, maxPoints = -1;
  EXPECT_EQ(CellDataDimensionsGet(&source, columns, pairs, maxPoints), 0);  // no points yet
  EXPECT_EQ(columns, 1);                                                    // not flagged as multi-wavelength
  EXPECT_EQ(pairs, 3);
  EXPECT_EQ(maxPoints, 0);
  // Set after the source was made, and still the next query sees it.
  run.MwlFormatSet(3);
  CellDataDimensionsGet(&source, columns, pairs, maxPoints);
  EXPECT_EQ(columns, 3);

  // The search begins behind the given index, so -1 starts it. Index 1 is skipped by the mask, and
  // a result of -1 means there are no more.
  EXPECT_EQ(CellDataNextSelectedWavelength(&source, -1), 0);
  EXPECT_EQ(CellDataNextSelectedWavelength(&source, 0), 2);
  EXPECT_EQ(CellDataNextSelectedWavelength(&source, 2), -1);
}

// Three scans of one column; scan 2 (0-based 1) has its second point deleted.
class DcdtCellDataScans : public ::testing::Test {
 protected:
  DcdtCellDataScans() {
    for (int s = 0; s < 3; ++s) {
      ScanRecord& scan = run.ScanAppend();
      scan.params.speedRpm = 40000;
      scan.params.elapsedSec = 1000 + 100 * s;
      scan.params.scanNum = static_cast<int16_t>(11 + s);
      scan.params.tempDegC = 20.5f;
      scan.params.w2t = 1.5e10f;
      run.ScanColumnAppend(s, 0, {0, 0.0f});
      // The scans get 4, 5 and 6 points, so each count identifies its scan. The signal is 0.5 and
      // the last value 0.01 times the point's index, which lets a test see which stored point it
      // received.
      for (int p = 0; p < 4 + s; ++p) scan.columns[0].points.push_back({6.0f + 0.1f * p, 0.5f * p, 0.0f, 0.01f * p});
    }
    run.cellInfo.nSpeeds = 1;
    run.cellInfo.xMeniscus[0] = 5.95f;
    run.cellInfo.xCellBase[0] = 7.2f;
    run.cellInfo.viscRatio = 1.02f;
    run.cellInfo.dataType = 'P';
    run.ScanMarkAdd(1, 0, 1);
    run.ScanRangeSelect(0, 2);
    // Leaves the first and third scan selected; the middle one can still be read by number.
    run.ScanDeselect(1);
  }
  CellScanData2 run;
  std::vector<bool> mask{true};
};

TEST_F(DcdtCellDataScans, PointsWithoutTheDeletedOnesAndTheScanValues) {
  const CellScanDataSource source(run, mask);
  float r[8], y[8], w[8];
  EXPECT_EQ(CellDataScanGet(&source, 1, 1, 8, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 4);
  EXPECT_EQ(r[3], 6.0f + 0.1f * 3);
  EXPECT_EQ(y[3], 1.5f);
  EXPECT_EQ(w[3], 0.03f);
  // Five points are stored and one is deleted. The rest move up without a gap, so y[1] is stored
  // point 2 with the signal 1.0.
  EXPECT_EQ(CellDataScanGet(&source, 2, 1, 8, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 4);
  EXPECT_EQ(y[1], 1.0f);  // point 1 is deleted
  // A column the scan does not have gives a negative result, and so does the next call, whose room
  // for 5 points is too small for the 6 of scan 3.
  EXPECT_LT(CellDataScanGet(&source, 2, 2, 8, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_LT(CellDataScanGet(&source, 3, 1, 5, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);

  int32_t rpm = 0, seconds = 0, number = 0;
  double time = 0, temperature = 0, omegaSqT = 0;
  // Without arrays the call gives only the scan's values, and its result is 0 instead of a point
  // count.
  EXPECT_EQ(CellDataScanGet(&source, 3, 1, 8, nullptr, nullptr, nullptr, &rpm, &seconds, &time, &number, &temperature,
                            &omegaSqT),
            0);
  EXPECT_EQ(rpm, 40000);
  EXPECT_EQ(seconds, 1200);
  EXPECT_EQ(number, 13);
  EXPECT_EQ(temperature, 20.5);
  // The value is stored as a float, so the expectation takes the same rounding.
  EXPECT_EQ(omegaSqT, static_cast<double>(1.5e10f));
  // The time comes from the stored integral divided by the squared angular speed, here about 855
  // s, and not from the 1200 s elapsed.
  EXPECT_DOUBLE_EQ(time, omegaSqT / std::pow(2 * 3.141592653589793 * 40000 / 60, 2));
}

// The stored adjustments reach the core as the fit reads them: a scan's
// fringe count and jitter offset are subtracted from every signal, deleted
// points stay out, and an intensity run gives absorbances.
TEST_F(DcdtCellDataScans, PointsCarryEveryStoredAdjustment) {
  struct Case {
    int scan;
    int8_t fringes;
    float jitter;
  };
  // The rows cover positive, negative and zero adjustments; the middle row is also the scan with
  // the deleted point.
  for (const Case c : {Case{0, 3, 0.25f}, Case{1, -2, -0.125f}, Case{2, 0, 0.0f}}) {
    SCOPED_TRACE(c.scan);
    run.scans[static_cast<size_t>(c.scan)].columns[0].fringeShift = c.fringes;
    run.scans[static_cast<size_t>(c.scan)].columns[0].jitterAdjust = c.jitter;
    const CellScanDataSource source(run, mask);
    float r[8], y[8], w[8];
    const int32_t n =
        CellDataScanGet(&source, c.scan + 1, 1, 8, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(n, c.scan == 1 ? 4 : 4 + c.scan);
    for (int32_t k = 0; k < n; ++k) {
      // Scan 2's second point is deleted: its k-th point is stored point k + 1 from k = 1 on.
      const int stored = c.scan == 1 && k >= 1 ? k + 1 : k;
      // In the first row stored point 2 gives 1.0 - 3 - 0.25 = -2.25. In the second, k = 1 is
      // stored point 2 and gives 1.0 + 2 + 0.125 = 3.125.
      EXPECT_FLOAT_EQ(y[k], 0.5f * stored - c.fringes - c.jitter) << k;
    }
  }
  // Intensities of 0.1 and 0.001 give absorbances of 1 and 3.
  run.cellInfo.flags |= kCellIntensity;
  run.cellInfo.dataType = 'I';
  // The shifts of the first scan are cleared so that the absorbances can be compared alone.
  run.scans[0].columns[0].fringeShift = 0;
  run.scans[0].columns[0].jitterAdjust = 0;
  run.scans[0].columns[0].points[0].signal = 0.1f;
  run.scans[0].columns[0].points[1].signal = 0.001f;
  const CellScanDataSource source(run, mask);
  float r[8], y[8], w[8];
  ASSERT_EQ(CellDataScanGet(&source, 1, 1, 8, r, y, w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 4);
  // Absorbance is the negative decimal logarithm of the intensity, so 0.1 gives 1.
  EXPECT_NEAR(y[0], 1.0f, 1e-5);
  EXPECT_NEAR(y[1], 3.0f, 1e-5);
}

TEST_F(DcdtCellDataScans, HeaderSelectionAndWavelengthQueries) {
  const CellScanDataSource source(run, mask);
  DcdtCellHeader header;
  // The largest count is that of the third scan.
  EXPECT_EQ(CellDataMaxPointsGet(&source, header), 6);
  EXPECT_EQ(header.nSpeeds, 1);
  EXPECT_EQ(header.meniscus[0], 5.95f);
  EXPECT_EQ(header.base[0], 7.2f);
  EXPECT_EQ(header.viscosityRatio, 1.02f);
  EXPECT_EQ(header.dataType, 'P');

  EXPECT_EQ(CellDataSelectedScanCount(&source), 2);
  EXPECT_EQ(CellDataNextSelectedScan(&source, -1), 0);
  EXPECT_EQ(CellDataNextSelectedScan(&source, 0), 2);
  EXPECT_EQ(CellDataNextSelectedScan(&source, 2), -1);
  std::vector<uint32_t> words;
  EXPECT_EQ(CellDataSelectedScansCopy(&source, words), 0);
  // Bit n stands for scan n: bits 0 and 2 are set.
  EXPECT_EQ(words, std::vector<uint32_t>{0b101u});

  const uint16_t wavelengths[1] = {2800};
  ASSERT_GE(run.WavelengthsSet(1, wavelengths), 0);
  EXPECT_EQ(CellDataScanHasWavelength(&source, 0, 0), 2800);
  // A wavelength index past the list gives 0, as do scan indices below or above the run in the
  // next two checks.
  EXPECT_EQ(CellDataScanHasWavelength(&source, 0, 1), 0);
  EXPECT_EQ(CellDataScanHasWavelength(&source, -1, 0), 0);
  EXPECT_EQ(CellDataScanHasWavelength(&source, 3, 0), 0);
}

// The screen's run of a sedimenting boundary (s = 5 S, D = 1e-7 cm^2/s, the
// Faxen form, loading concentration 0.8) through the dc/dt computation and
// its averages: g(s*) gives s and the loading concentration back.
TEST(DcdtCellDataSource, AScreensRunThroughDcdtGivesItsSAndConcentration) {
  const double s = 5e-13, d = 1e-7, c0 = 0.8, meniscus = 6.0, base = 7.2;
  // Angular speed in radians per second, squared, from 50000 turns per minute.
  const double omega2 = std::pow(2 * 3.141592653589793 * 50000 / 60, 2);
  CellScanData2 run;
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.xMeniscus[0] = static_cast<float>(meniscus);
  run.cellInfo.xCellBase[0] = static_cast<float>(base);
  for (int k = 0; k < 10; ++k) {
    const double t = 2000 + 60 * k;
    ScanRecord& scan = run.ScanAppend();
    scan.params.speedRpm = 50000;
    // No elapsed time is set; the scans are told apart by this integral, which grows with t.
    scan.params.w2t = static_cast<float>(omega2 * t);
    run.ScanColumnAppend(k, 0, {0, 0.0f});
    // The boundary moves out exponentially, from about 6.167 cm in the first scan to about 6.213
    // cm in the last.
    const double boundary = meniscus * std::exp(omega2 * s * t);
    for (int p = 0; p <= 600; ++p) {
      const double r = meniscus + (base - meniscus) * p / 600;
      // The first factor is the radial dilution of the plateau, about 0.947 in the first scan, and
      // the error function spreads the step by diffusion.
      const double c = c0 * std::exp(-2 * omega2 * s * t) * 0.5 * std::erfc((boundary - r) / (2 * std::sqrt(d * t)));
      scan.columns[0].points.push_back({static_cast<float>(r), static_cast<float>(c), 0.0f, 0.0f});
    }
  }
  run.ScanRangeSelect(0, 9);
  const std::vector<bool> mask{true};
  const CellScanDataSource source(run, mask);

  std::vector<int32_t> counts(kDcdtScanRows), rpms(kDcdtScanRows);
  // The radius grid has as many places as nR passes to the computation below, so the two must
  // change together.
  std::vector<double> temperatures(kDcdtScanRows), omegaSqTs(kDcdtScanRows), rGrid(1600);
  double omSqTMean = 0, sedTime = 0, step = 0;
  int32_t nScansToFit = 0, secondHalf = 0;
  // These shared settings have to be in place before the computation starts.
  DCDT::nDcdtSGridPoints = 1000;
  DCDT::wdaChosen = 0;
  const int32_t dcdtMode = 0, sedimentation = 0, nR = 1600;
  const double chosenStep = 0, factor = 1;
  ASSERT_EQ(dcdt_dcdtCompute(&source, dcdtMode, sedimentation, nR, counts.data(), temperatures.data(), rpms.data(),
                             omegaSqTs.data(), omSqTMean, nScansToFit, secondHalf, sedTime, rGrid.data(), step,
                             chosenStep, factor),
            0);
  EXPECT_EQ(counts[9], 601);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&source, sedTime, sedimentation, 0.0, 1, 1000, 0), 0);
  // The averages cover g(s*) from 0.5 s to 1.5 s, that is 2.5e-13 to 7.5e-13 seconds: first is the
  // grid index where this range begins and count its width in steps.
  const int32_t first = static_cast<int32_t>(std::ceil(0.5 * s / DCDT::sStarGridStep));
  const int32_t count = static_cast<int32_t>(s / DCDT::sStarGridStep);
  DCDT::WeightAverageRecord gHat, g;
  DCDT_WEIGHTAVERAGES(dcdtMode, 1, first, count, gHat, g);
  // The area under g(s*) gives back the loading concentration within 3 %, although the plateau
  // itself is diluted; the mean s is held to 1 %.
  EXPECT_NEAR(g.area / c0, 1.0, 0.03);
  EXPECT_NEAR(g.sw / s, 1.0, 0.01);
  // The work arrays are shared by the whole process, so they are released here to leave nothing
  // behind for later tests.
  DcdtArraysFree();
  DCDT::scanTimeDcdt.deallocate();
}

}  // namespace
}  // namespace brunvel
