// The cell-data fetch against a fake reader, and the scan-pair differences.
#include "core/data/services/cell_data_fetch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/run_data_services.h"
#include "tests/support/scoped_table.h"

namespace CELLDATA {
namespace {

// Per-scan arrays of the caller, sized like the run reading's.
struct CallerArrays {
  // The -1 presets mark elements the fetch has not written, which is how the tests recognise scans
  // beyond those read.
  std::vector<double> temperatures = std::vector<double>(brunvel::kMaxScans, -1.0);
  std::vector<int32_t> speeds = std::vector<int32_t>(brunvel::kMaxScans, -1);
  std::vector<int32_t> scanNumbers = std::vector<int32_t>(brunvel::kMaxScans, -1);
  std::vector<int32_t> elapsed = std::vector<int32_t>(brunvel::kMaxScans, -1);
  std::vector<double> times = std::vector<double>(brunvel::kMaxScans, -1.0);
  // The result refers to the vectors' own storage, so what the fetch writes appears in them.
  // Resizing a vector makes an earlier result stale; take a new one afterwards.
  CellDataRunValues values() {
    CellDataRunValues v;
    v.temperatures = temperatures;
    v.speeds = speeds;
    v.scanNumbers = scanNumbers;
    v.elapsedSeconds = elapsed;
    v.times = times;
    return v;
  }
};

class CellDataFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The arrays the tests allocate start unallocated, as the fit's data
    // read finds them, whatever an earlier test in this process left.
    TearDown();
    // This entry and the reader below capture the fixture, so neither may be called once the
    // fixture is gone.
    brunvel::logServices().trace = [this](std::string_view line) { traces_.emplace_back(line); };
    // The fake reader stands between the two halves of the fetch. It first records what the fetch
    // prepared: the arguments, copies of the path and wavelengths, and whether Y_XL was already
    // zero at that moment. Then it fills the hand-over block from xfer_ and returns readerStatus_,
    // so a test sets both before calling Fetch.
    brunvel::runDataServices().cellDataFileRead = [this](CellDataFileReadArgs& args) {
      seen_ = args;
      path_ = std::string(args.path);
      wavelengths_.assign(args.wavelengths.begin(), args.wavelengths.end());
      yCleared_ = Y_XL.allocated() && std::all_of(Y_XL.begin(), Y_XL.end(), [](float f) { return f == 0.0f; });
      CELLDATAXFER = xfer_;
      args.status = readerStatus_;
    };
    // Recognisable values in run 3, the run Fetch asks for: a failed fetch must leave them, a
    // successful one replaces them.
    RUNINFO::NSCANS(3) = 77;
    RUNINFO::TAVG(3) = 1.5;
    RUNINFO::WAVELENGTHNM(3) = 2.5;
    RUNINFO::OMSQT(1, 3) = 3.5;
  }
  void TearDown() override {
    Y_XL.deallocate();
    RUNINFO::WLFITTEMP_FREE(0);
    RUNINFO::WAVELENGTHFLAGS.deallocate();
  }

  // Three scans at 60,000 rpm whose omega-squared-t correspond to 100, 200 and
  // 300 s, one scan at rest.
  void ThreeScansAndOneAtRest() {
    // 60,000 rpm is 1000 turns a second, so omega is about 6283 rad/s. Dividing SCANW2T(k) by
    // omega squared gives back 100 * k seconds.
    const double omega = 2.0 * std::numbers::pi * 60000.0 / 60.0;
    xfer_.NSCANSREAD = 4;
    for (int32_t k = 1; k <= 4; ++k) {
      xfer_.SCANNPOINTS(k) = 100 + k;
      // Scan 4 keeps a non-zero omega-squared-t although its speed is 0, so the division would
      // fail if the fetch did not test the speed.
      xfer_.SCANSPEEDRPM(k) = k == 4 ? 0 : 60000;
      xfer_.SCANW2T(k) = omega * omega * 100.0 * k;
      xfer_.SCANTEMPDEGC(k) = 19.0 + k;  // 20, 21, 22, 23: mean 21.5
      xfer_.SCANNUMBER(k) = 10 + k;
      xfer_.SCANELAPSEDSEC(k) = 100 * k;
      xfer_.SCANWAVELENGTHNM(k) = 280.0;
    }
    xfer_.SCAN0NUMBER = 11;
    xfer_.NUMSCANSTAKEN = 40;
    xfer_.CELLNUM = 2;
    // The first and the twentieth speed are set to check the step from one-based indices here to
    // zero-based ones in the caller's values, [0] and [19].
    xfer_.MENISCUSBYSPEED(1) = 5.95;
    xfer_.BASEBYSPEED(20) = 7.2;
    xfer_.FITRANGE0READ = 6.0;
    xfer_.FITRANGE1READ = 7.1;
    xfer_.SPEEDSTAGEREAD = 2;
    xfer_.XF_DATATYPE = 'R';
  }

  // Fetches run 3 with the caller's arrays and returns the status. The status starts at -1, so a
  // result of 0 must have been written by the fetch. The values are built anew on each call, which
  // lets a test resize an array between calls but also discards what the previous call left in
  // values.
  int32_t Fetch(CallerArrays& arrays, CellDataRunValues& values) {
    int32_t status = -1;
    std::vector<int32_t> bits(brunvel::kScanBitWords, 0);
    bits[0] = 0xF;
    CellDataReaderWords words;
    values = arrays.values();
    CELLDATA_FETCH(3, brunvel::FixedText<260>("/data/run.abr").view(), bits, -1, 0, 1, 0, nullptr, status, values, words, nullptr);
    return status;
  }

  brunvel::testing::ScopedTable<brunvel::LogServices> logTable_{brunvel::logServices()};
  brunvel::testing::ScopedTable<brunvel::RunDataServices> runDataTable_{brunvel::runDataServices()};
  CELLDATAXFERTYPE xfer_;
  int32_t readerStatus_ = 0;
  CellDataFileReadArgs seen_;
  std::string path_;
  std::vector<int32_t> wavelengths_;
  bool yCleared_ = false;
  std::vector<std::string> traces_;
};

TEST_F(CellDataFetch, CopiesTheRunFromTheHandOverBlock) {
  ThreeScansAndOneAtRest();
  ASSERT_EQ(Y_XL.allocate(4, 2, 3), 0);
  // A non-zero fill makes the clearing visible: the reader must find zeros, not 5.
  Y_XL.fill(5.0f);
  ASSERT_EQ(RUNINFO::WLFITTEMP.allocate(4), 0);
  ASSERT_EQ(RUNINFO::WLFITTEMP(3).WAVELENGTHS.allocate(2), 0);
  // The wavelengths are in falling order, so a fetch that sorted them would fail the comparison
  // below.
  RUNINFO::WLFITTEMP(3).WAVELENGTHS(1) = 280;
  RUNINFO::WLFITTEMP(3).WAVELENGTHS(2) = 260;
  ASSERT_EQ(RUNINFO::WAVELENGTHFLAGS.allocate(5, 4), 0);

  CallerArrays arrays;
  CellDataRunValues values;
  ASSERT_EQ(Fetch(arrays, values), 0);
  EXPECT_EQ(seen_.run, 3);
  EXPECT_EQ(path_, "/data/run.abr");
  EXPECT_EQ(seen_.useDeletedPoints, 1);
  EXPECT_EQ(seen_.pointArraysCleared, 1);
  EXPECT_EQ(seen_.pointExtents, (std::array<int64_t, 3>{4, 2, 3}));
  EXPECT_TRUE(yCleared_);
  EXPECT_EQ(wavelengths_, (std::vector<int32_t>{280, 260}));
  // The first index is the wavelength's place in the list and the second the run, so (2, 3) is the
  // second wavelength of run 3.
  EXPECT_EQ(RUNINFO::WAVELENGTHFLAGS(2, 3), 260);

  EXPECT_EQ(RUNINFO::NSCANS(3), 4);
  EXPECT_EQ(RUNINFO::NPOINTSEXP(2, 3), 102);
  // Compared exactly because the value is only copied, whereas the times below come from a
  // division and need a tolerance.
  EXPECT_EQ(RUNINFO::OMSQT(3, 3), xfer_.SCANW2T(3));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(arrays.times[static_cast<size_t>(k)], 100.0 * (k + 1), 1e-9);
  EXPECT_EQ(arrays.times[3], 0.0);  // at rest: no time rather than a division by zero
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_NE(traces_[0].find("speed 0"), std::string::npos);
  EXPECT_EQ(arrays.times[4], -1.0);  // beyond the scans read: untouched
  // The mean includes the scan at rest: (20 + 21 + 22 + 23) / 4 = 21.5 degrees C, stored in kelvin
  // as 294.65.
  EXPECT_DOUBLE_EQ(RUNINFO::TAVG(3), 21.5 + 273.15);
  EXPECT_EQ(RUNINFO::WAVELENGTHNM(3), 280.0);
  EXPECT_EQ(arrays.temperatures[1], 21.0);
  EXPECT_EQ(arrays.speeds[0], 60000);
  EXPECT_EQ(arrays.scanNumbers[3], 14);
  EXPECT_EQ(arrays.elapsed[2], 300);
  EXPECT_EQ(values.scan0Number, 11);
  EXPECT_EQ(values.numScansTaken, 40);
  EXPECT_EQ(values.cellNumber, 2);
  // The float literals matter: the values went through single precision, and 5.95 as a double
  // would not compare equal.
  EXPECT_EQ(values.meniscusBySpeed[0], 5.95f);
  EXPECT_EQ(values.baseBySpeed[19], 7.2f);
  EXPECT_EQ(values.fitRange1, 7.1f);
  EXPECT_EQ(values.speedStage, 2);
  EXPECT_EQ(DATAXFERCONTROL::XF_DATATYPE, 'R');
}

// "Nothing" means the run's records and the caller's arrays. The hand-over block does change,
// since the reader fills it before the fetch can judge the status and the scan count.
TEST_F(CellDataFetch, ReaderErrorsAndOversizedRunsChangeNothing) {
  ThreeScansAndOneAtRest();
  CallerArrays arrays;
  CellDataRunValues values;
  readerStatus_ = 17;
  EXPECT_EQ(Fetch(arrays, values), 17);
  readerStatus_ = 0;
  xfer_.NSCANSREAD = brunvel::kMaxScans + 1;
  EXPECT_EQ(Fetch(arrays, values), kFetchTooManyScans);
  xfer_.NSCANSREAD = 4;
  // Four scans are read and only times is too short, so the fetch must check the arrays' lengths
  // as well as the fixed limit, and before its first write.
  arrays.times.resize(3);  // the caller's arrays hold fewer scans than were read
  EXPECT_EQ(Fetch(arrays, values), kFetchTooManyScans);
  // These records are not reset between the three fetches, so one check covers all the failures;
  // values.cellNumber speaks for the last call only.
  EXPECT_EQ(RUNINFO::NSCANS(3), 77);
  EXPECT_EQ(RUNINFO::TAVG(3), 1.5);
  EXPECT_EQ(RUNINFO::WAVELENGTHNM(3), 2.5);
  EXPECT_EQ(RUNINFO::OMSQT(1, 3), 3.5);
  EXPECT_EQ(arrays.temperatures[0], -1.0);
  EXPECT_EQ(values.cellNumber, 0);

  brunvel::runDataServices().cellDataFileRead = nullptr;
  EXPECT_EQ(Fetch(arrays, values), kFetchNoReader);
}

// With no scans there is no mean to take, so TAVG receives NO_VALUE in place of the earlier 1.5.
// The fetch still succeeds, and with Y_XL and WLFITTEMP unallocated the reader is told of no
// cleared arrays and gets no wavelengths.
TEST_F(CellDataFetch, NoScanLeavesTheTemperatureUnset) {
  xfer_.NSCANSREAD = 0;
  CallerArrays arrays;
  CellDataRunValues values;
  ASSERT_EQ(Fetch(arrays, values), 0);
  EXPECT_EQ(RUNINFO::NSCANS(3), 0);
  EXPECT_EQ(RUNINFO::TAVG(3), NO_VALUE);
  EXPECT_EQ(seen_.pointArraysCleared, 0);
  EXPECT_TRUE(wavelengths_.empty());
}

// Scans of 4 points; scan values s * 10 + j, weights 2 except a zero.
struct PairFixture {
  int32_t scans;
  std::vector<double> x;
  std::vector<float> y, w, pairw;
  std::vector<double> diff;
  // The results start at -7 so that untouched elements can be told from computed ones.
  explicit PairFixture(int32_t n) : scans(n), x(4 * n), y(4 * n), w(4 * n, 2.0f), pairw(4 * n, -7.0f), diff(4 * n, -7.0) {
    for (int32_t s = 0; s < n; ++s)
      for (int32_t j = 0; j < 4; ++j) {
        x[static_cast<size_t>(s * 4 + j)] = 6.0 + 0.1 * j;
        y[static_cast<size_t>(s * 4 + j)] = static_cast<float>(s * 10 + j);
      }
  }
  // The views own nothing and are valid only while the fixture lives. The point index runs
  // fastest, matching s * 4 + j: the third point of scan 2 is element 6.
  ArrayView<const double, 2> X() const { return {x.data(), 4, scans}; }
  ArrayView<const float, 2> Y() const { return {y.data(), 4, scans}; }
  ArrayView<const float, 2> W() const { return {w.data(), 4, scans}; }
  ArrayView<double, 2> D() { return {diff.data(), 4, scans}; }
  ArrayView<float, 2> P() { return {pairw.data(), 4, scans}; }
};

TEST(ScanPairDifferences, PairsFirstHalfWithSecondHalf) {
  PairFixture f(5);  // pairs (1,3) and (2,4); scan 5 left out
  f.y[1 * 4 + 2] = 100.0f;   // scan 2 point 3: a large difference
  f.y[0 * 4 + 1] = -50.0f;   // scan 1 point 2: the smallest
  f.w[2 * 4 + 3] = 0.0f;     // scan 3 point 4: zero weight
  // One point count per pair, not per scan, while the extreme arrays have a third element to show
  // that the writing stops after two pairs.
  std::vector<int32_t> npoints = {4, 4};
  std::vector<float> dmin(3, 9.0f), dmax(3, 9.0f);
  std::vector<int32_t> dminat(3, 9), dmaxat(3, 9);
  SCANPAIR_DIFFERENCES(5, npoints, f.X(), f.Y(), f.W(), 6.1, 6.3, f.D(), f.P(), dmin, dminat, dmax, dmaxat);
  // Point 1 lies at 6.0, outside the range 6.1 to 6.3, yet has a difference: the range limits only
  // the search for the extremes.
  EXPECT_EQ(f.diff[0], 0.0 - 20.0);               // scan 1 - scan 3, point 1
  EXPECT_EQ(f.diff[4 + 2], 100.0 - 32.0);         // scan 2 - scan 4, point 3
  EXPECT_EQ(f.pairw[0], 1.0f);                    // 1 / (1/2 + 1/2)
  EXPECT_EQ(f.pairw[3], 0.0f);                    // a zero weight gives zero
  EXPECT_EQ(f.diff[2 * 4], -7.0);                 // no third pair
  // Pair 1: points 2..4 lie in [6.1, 6.3] (6.1 and 6.3 themselves count).
  EXPECT_EQ(dmin[0], -50.0f - 21.0f);
  // Positions are one-based point numbers counted from the start of the scan, not from the start
  // of the range.
  EXPECT_EQ(dminat[0], 2);
  EXPECT_EQ(dmax[0], -20.0f);  // points 3 and 4 tie at -20: the first wins
  EXPECT_EQ(dmaxat[0], 3);
  // Pair 2 has differences -20, 68 and -20 at points 2 to 4, so the maximum is at point 3.
  EXPECT_EQ(dmax[1], 68.0f);
  EXPECT_EQ(dmaxat[1], 3);
  EXPECT_EQ(dmin[2], 9.0f);  // beyond the pairs: untouched

  // No point lies between 7.0 and 8.0, so the extremes keep their starting values, and position 0,
  // which is no valid point number, says that none was found.
  SCANPAIR_DIFFERENCES(5, npoints, f.X(), f.Y(), f.W(), 7.0, 8.0, f.D(), f.P(), dmin, dminat, dmax, dmaxat);
  EXPECT_EQ(dmin[0], 1e30f);
  EXPECT_EQ(dmax[0], -1e30f);
  EXPECT_EQ(dminat[0], 0);
  EXPECT_EQ(dmaxat[0], 0);
}

TEST(ScanPairDifferences, OneOrNoScanWritesNothingAndTheLargestRunPairs4900) {
  PairFixture one(1);
  std::vector<int32_t> npoints = {4};
  std::vector<float> dmin(1, 9.0f), dmax(1, 9.0f);
  std::vector<int32_t> dminat(1, 9), dmaxat(1, 9);
  for (const int32_t n : {0, 1}) {
    SCANPAIR_DIFFERENCES(n, npoints, one.X(), one.Y(), one.W(), 0.0, 10.0, one.D(), one.P(), dmin, dminat, dmax,
                         dmaxat);
    EXPECT_EQ(dmin[0], 9.0f);
    EXPECT_EQ(one.diff[0], -7.0);
  }

  PairFixture big(brunvel::kMaxScans);
  std::vector<int32_t> points(brunvel::kMaxScanPairs, 4);
  std::vector<float> lo(brunvel::kMaxScanPairs), hi(brunvel::kMaxScanPairs);
  std::vector<int32_t> loAt(brunvel::kMaxScanPairs), hiAt(brunvel::kMaxScanPairs);
  SCANPAIR_DIFFERENCES(brunvel::kMaxScans, points, big.X(), big.Y(), big.W(), 0.0, 10.0, big.D(), big.P(), lo, loAt,
                       hi, hiAt);
  // Scan values rise by 10 per scan, so scans 4900 apart differ by -49000 at each point.
  EXPECT_EQ(lo[4899], -49000.0f);  // scan 4900 - scan 9800
  EXPECT_EQ(big.diff[static_cast<size_t>(4899 * 4)], -49000.0);
  EXPECT_EQ(big.diff[static_cast<size_t>(4900 * 4)], -7.0);  // scan 4901 onward are second scans only
}

}  // namespace
}  // namespace CELLDATA
