// The residual sums of one run against values the tests compute themselves.
#include "core/fit/residual_calculate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/unit_table.h"
#include "tests/support/temp_dir.h"

namespace {

using brunvel::ArrayView;

// The last point is 6.0 + 10·0.125 = 7.25. Exact radii let a test place a data point on a grid
// point and compare the result with EXPECT_EQ.
constexpr int32_t kGridPoints = 11;  // radii 6.0, 6.125, ..., 7.25, exact in binary
constexpr double kGridStart = 6.0;
constexpr double kGridStep = 0.125;

// The simulated signal of scan s at radius r and wavelength w: linear in r,
// so interpolating a pair difference between grid points is exact.
double Simulated(double r, int32_t w, int32_t s) { return s * s * (1.0 + w) + 3.0 * r * s; }

// The difference of pair p (scan p minus scan p + pairs) at radius r.
double PairDifference(double r, int32_t w, int32_t p, int32_t pairs) {
  // The square of the scan number in Simulated gives each pair its own difference, so a wrong
  // pairing shows. With 5 pairs, w = 1 and r = 6, pair 1 gives 20 - 180 = -160.
  return Simulated(r, w, p) - Simulated(r, w, p + pairs);
}

// The starting values of -1 cannot come out of a sum of weighted deviations, so an output the call
// leaves unwritten fails the comparison, even where zero is expected.
struct Sums {
  double sum = -1.0;
  int32_t count = -1;
  double weightSum = -1.0;
};

// Fixture over the global tables that RESIDUALCALCULATE reads. A test calls Size, then VelocityRun
// or its own filling, then changes single entries, and last Call; an earlier change would be
// overwritten.
class ResidualCalculate : public ::testing::Test {
 protected:
  // Also run by Size and by tests between two cases, so it has to work on tables that are already
  // unallocated. Clearing the debug switches keeps a listing enabled by one test from being
  // written in the next, after its unit was closed.
  void TearDown() override {
    SCANDATA::SIM.deallocate();
    SCANDATA::OBS.deallocate();
    SCANDATA::WT.deallocate();
    SCANDATA::RADII.deallocate();
    SCANDATA::WAVELENGTHS.deallocate();
    SCANDATA::SCANSEQ.deallocate();
    CLAVERIEINFO::SCANSEQHAT.deallocate();
    OBJECTIVE::SIMRADIUS.deallocate();
    CLAVERIEINFO::DEBUGOUTPUTENABLED.fill(0);
  }

  // Sizes the tables for `runs` runs of `scans` scans with `points` data
  // points each and nWL wavelengths.
  void Size(int32_t runs, int32_t scans, int32_t nWL, int32_t points) {
    TearDown();  // the tables start unallocated, whatever an earlier test left
    // TearDown leaves the criterion as it was, so it is reset here. A test that needs another kind
    // must set it after Size.
    FITINFO::FITTYPE = 1;
    CLAVERIEINFO::NRADII = kGridPoints;
    SCANDATA::MAXRADII = points;
    SCANDATA::MAXWAVELENGTHS = nWL;
    ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(kGridPoints, 1, runs), 0);
    // SIM is the one signal table sized by the simulation grid; the observed and weight tables
    // beside it are sized by data points, and the calculation interpolates from the first to the
    // second.
    ASSERT_EQ(SCANDATA::SIM.allocate(kGridPoints, nWL, scans, runs), 0);
    ASSERT_EQ(SCANDATA::OBS.allocate(points, nWL, scans, runs), 0);
    ASSERT_EQ(SCANDATA::WT.allocate(points, nWL, scans, runs), 0);
    ASSERT_EQ(SCANDATA::RADII.allocate(points, scans, runs), 0);
    ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(nWL, runs), 0);
    ASSERT_EQ(SCANDATA::SCANSEQ.allocate(points, nWL, scans, runs), 0);
    ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(points, nWL, scans, runs), 0);
  }

  // A velocity run whose data points of every scan lie evenly from rLow to
  // rHigh, all fitted, with unit weights and zero observations.
  void VelocityRun(int32_t run, int32_t scans, int32_t nWL, int32_t points, double rLow = 6.0, double rHigh = 7.0) {
    // The equilibrium test leaves this at 1 and TearDown does not reset it.
    FITINFO::EQUILIBRIUMFIT = 0;
    RUNINFO::NSCANS(run) = scans;
    RUNINFO::NWL(run) = nWL;
    for (int32_t g = 1; g <= kGridPoints; ++g) OBJECTIVE::SIMRADIUS(g, 1, run) = kGridStart + kGridStep * (g - 1);
    for (int32_t s = 1; s <= scans; ++s) {
      for (int32_t w = 1; w <= nWL; ++w) {
        for (int32_t g = 1; g <= kGridPoints; ++g) {
          SCANDATA::SIM(g, w, s, run) = Simulated(OBJECTIVE::SIMRADIUS(g, 1, run), w, s);
        }
      }
      RUNINFO::NPOINTSEXP(s, run) = points;
      RUNINFO::NSTART(s, run) = 1;
      RUNINFO::NCUTOFF(s, run) = points;
      for (int32_t i = 1; i <= points; ++i) {
        // A single point sits at rLow, as the spacing formula would divide by zero. Four points
        // with the default limits lie at 6, 6.333, 6.667 and 7, all inside the grid.
        SCANDATA::RADII(i, s, run) = points == 1 ? rLow : rLow + (rHigh - rLow) * (i - 1) / (points - 1);
        for (int32_t w = 1; w <= nWL; ++w) {
          // With zero observations and unit weights the deviation is the pair difference itself,
          // so a test can expect the plain sum of its squares.
          SCANDATA::OBS(i, w, s, run) = 0.0;
          SCANDATA::WT(i, w, s, run) = 1.0f;
        }
      }
    }
    // Stored in tenths of a nanometre: 2810 for wavelength 1 appears as 281.0000 nm in the
    // difference listing.
    for (int32_t w = 1; w <= nWL; ++w) SCANDATA::WAVELENGTHS(w, run) = 2800 + 10 * w;
  }

  // Static, so that threads can call it without the fixture object. A null hat means that the
  // caller wants no table of calculated differences; from is the number that the listings print as
  // the origin of the call.
  static Sums Call(int32_t run, const ArrayView<double, 3>* hat = nullptr, int32_t from = 2) {
    Sums s;
    // The ranges are passed as the address of scan 1's entry in the run's column, from which the
    // entries of the following scans are reached.
    EXPECT_EQ(RESIDUALCALCULATE(RUNINFO::NWL(run), RUNINFO::NSCANS(run), &RUNINFO::NSTART(1, run),
                                &RUNINFO::NCUTOFF(1, run), run, s.sum, s.count, s.weightSum, from, hat),
              0);
    return s;
  }

  // A caller's dcdtHat table filled with a mark that no computed value takes.
  struct HatTable {
    // Must stay declared before view: members are initialised in declaration order, and view is
    // built on the storage of this vector.
    std::vector<double> values;
    ArrayView<double, 3> view;
    HatTable(int32_t points, int32_t nWL, int32_t pairs)
        : values(static_cast<size_t>(points * nWL * std::max(pairs, 1)), 12345.0),
          view(values.data(), points, nWL, std::max(pairs, 1)) {}
  };
};

// Ten and eleven scans both make 5 pairs, scan p against scan p + 5.
TEST_F(ResidualCalculate, VelocityScansPairFirstHalfWithSecondAndAnOddLastScanIsUnused) {
  for (const int32_t scans : {10, 11}) {
    SCOPED_TRACE(scans);
    Size(1, scans, 1, 4);
    VelocityRun(1, scans, 1, 4);
    // Scan 11 would disturb every pair it entered.
    if (scans == 11) {
      for (int32_t g = 1; g <= kGridPoints; ++g) SCANDATA::SIM(g, 1, 11, 1) = 1e30;
    }
    HatTable hat(4, 1, 5);
    const Sums s = Call(1, &hat.view, 1);
    double expected = 0.0;
    for (int32_t p = 1; p <= 5; ++p) {
      for (int32_t i = 1; i <= 4; ++i) {
        const double want = PairDifference(SCANDATA::RADII(i, p, 1), 1, p, 5);
        EXPECT_NEAR(hat.view(i, 1, p), want, 1e-9 * std::fabs(want)) << "pair " << p << " point " << i;
        expected += want * want;
      }
    }
    EXPECT_NEAR(s.sum, expected, 1e-12 * expected);
    // 5 pairs of 4 points at one wavelength, each with weight 1.
    EXPECT_EQ(s.count, 20);
    EXPECT_EQ(s.weightSum, 20.0);
    TearDown();
  }
}

TEST_F(ResidualCalculate, RunsWithoutPairsOrScansGiveZeroAndLeaveTheTableAlone) {
  for (const int32_t scans : {1, 0}) {
    Size(1, 2, 1, 3);
    VelocityRun(1, 2, 1, 3);
    // Lowered after VelocityRun, which sets it to 2. The tables keep room for two scans while 1/2
    // and 0/2 both leave no pair.
    RUNINFO::NSCANS(1) = scans;
    HatTable hat(3, 1, 1);
    const Sums s = Call(1, &hat.view);
    EXPECT_EQ(s.sum, 0.0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.weightSum, 0.0);
    for (const double v : hat.values) EXPECT_EQ(v, 12345.0);
    TearDown();
  }
}

// Data radii: on grid point 6.375, halfway between 6.375 and 6.5, below (5.9)
// and above (7.5) the grid. Outside points score NO_VALUE against the observation.
TEST_F(ResidualCalculate, DataRadiiOnBetweenAndOutsideTheGrid) {
  Size(1, 2, 1, 4);
  VelocityRun(1, 2, 1, 4);
  const double radii[] = {5.9, 6.375, 6.4375, 7.5};
  for (int32_t i = 1; i <= 4; ++i) {
    // Only scan 1 gets these radii. Scan 2 keeps its even spacing, so the expected values hold
    // only if a pair is evaluated at the radii of its first scan.
    SCANDATA::RADII(i, 1, 1) = radii[i - 1];
    SCANDATA::OBS(i, 1, 1, 1) = 2.0;
  }
  // A pair difference that is not linear between grid points, so that the
  // halfway value shows linear interpolation rather than the function.
  for (int32_t g = 1; g <= kGridPoints; ++g) {
    // Scan 2 is zero, so the pair difference at grid point g is g². Halfway between points 4 and 5
    // linear interpolation gives 20.5, where the square itself would give 20.25.
    SCANDATA::SIM(g, 1, 1, 1) = g * g;
    SCANDATA::SIM(g, 1, 2, 1) = 0.0;
  }
  HatTable hat(4, 1, 1);
  const Sums s = Call(1, &hat.view);
  EXPECT_EQ(hat.view(1, 1, 1), NO_VALUE);
  EXPECT_EQ(hat.view(2, 1, 1), 16.0);  // grid point 4 exactly
  EXPECT_EQ(hat.view(3, 1, 1), (16.0 + 25.0) / 2.0);
  EXPECT_EQ(hat.view(4, 1, 1), NO_VALUE);
  // The two points outside the grid are not skipped: each adds the square of NO_VALUE - 2 to the
  // sum.
  const double expected = std::pow(NO_VALUE - 2.0, 2) * 2 + std::pow(16.0 - 2.0, 2) + std::pow(20.5 - 2.0, 2);
  EXPECT_DOUBLE_EQ(s.sum, expected);
}

TEST_F(ResidualCalculate, CountsEveryPointOfTheRangesWhateverTheWeightAndFillsTheTableBeyondThem) {
  constexpr int32_t kPoints = 120;
  Size(1, 10, 2, kPoints);
  VelocityRun(1, 10, 2, kPoints);
  for (int32_t p = 1; p <= 5; ++p) {
    // Ranges and weights are changed for scans 1 to 5 only, the first scans of the pairs. Scans 6
    // to 10 keep the full range and weight 1, which would alter the count and the weight sum if
    // they were used.
    RUNINFO::NSTART(p, 1) = 11;
    RUNINFO::NCUTOFF(p, 1) = 110;
    for (int32_t i = 1; i <= kPoints; ++i) {
      for (int32_t w = 1; w <= 2; ++w) SCANDATA::WT(i, w, p, 1) = i % 2 == 0 ? 0.0f : 0.25f;
    }
  }
  HatTable hat(kPoints, 2, 5);
  const Sums s = Call(1, &hat.view, 1);
  // 5 pairs × 2 wavelengths × 100 points from 11 to 110. The 50 even points of each range have
  // weight 0 and still count, though they add nothing to either sum.
  EXPECT_EQ(s.count, 1000);
  EXPECT_EQ(s.weightSum, 5 * 2 * 50 * 0.25);
  double expected = 0.0;
  for (int32_t p = 1; p <= 5; ++p) {
    for (int32_t w = 1; w <= 2; ++w) {
      for (int32_t i = 11; i <= 110; i += 2) expected += 0.25 * std::pow(PairDifference(SCANDATA::RADII(i, p, 1), w, p, 5), 2);
      // Outside the fit range the table is still filled.
      for (const int32_t i : {1, 10, 111, 120}) {
        EXPECT_NEAR(hat.view(i, w, p), PairDifference(SCANDATA::RADII(i, p, 1), w, p, 5), 1e-9);
      }
    }
  }
  EXPECT_NEAR(s.sum, expected, 1e-12 * expected);
}

// Kinds 1, 3 and 4 square the deviations: 2 × 0.5 × 4 = 4. Kind 2 takes absolute values: 2 × 0.5 ×
// 2 = 2. Kinds 0 and 5 score no point, so count and weight sum stay zero as well.
TEST_F(ResidualCalculate, CriterionKindDecidesSquaredOrAbsoluteDeviations) {
  struct Case {
    int32_t fitType;
    double sum;
    int32_t count;
  };
  // Deviations −2 and +2 at weight 0.5.
  for (const Case c : {Case{1, 4.0, 2}, Case{3, 4.0, 2}, Case{4, 4.0, 2}, Case{2, 2.0, 2}, Case{0, 0.0, 0},
                       Case{5, 0.0, 0}}) {
    SCOPED_TRACE(c.fitType);
    Size(1, 2, 1, 2);
    VelocityRun(1, 2, 1, 2, 6.2, 6.6);
    FITINFO::FITTYPE = c.fitType;
    for (int32_t i = 1; i <= 2; ++i) {
      const double calc = PairDifference(SCANDATA::RADII(i, 1, 1), 1, 1, 1);
      // Opposite signs make a sum of signed deviations cancel to 0, which none of the scoring
      // kinds may return.
      SCANDATA::OBS(i, 1, 1, 1) = calc + (i == 1 ? 2.0 : -2.0);
      SCANDATA::WT(i, 1, 1, 1) = 0.5f;
    }
    const Sums s = Call(1);
    EXPECT_NEAR(s.sum, c.sum, 1e-12);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.weightSum, c.count == 0 ? 0.0 : 1.0);
    TearDown();
  }
}

TEST_F(ResidualCalculate, WeightsOfARangeAreSummedInSinglePrecision) {
  Size(1, 2, 1, 4);
  VelocityRun(1, 2, 1, 4);
  SCANDATA::WT(1, 1, 1, 1) = 1e8f;  // float spacing at 1e8 is 8: the three ones vanish
  // Summed in double precision the weights would give 100000003.
  EXPECT_EQ(Call(1).weightSum, 1e8);
}

TEST_F(ResidualCalculate, EquilibriumScansAreComparedDirectlyWithoutTouchingTheTable) {
  Size(1, 3, 2, 5);
  FITINFO::EQUILIBRIUMFIT = 1;
  // An odd number of scans, all of which count here because none is paired.
  RUNINFO::NSCANS(1) = 3;
  RUNINFO::NWL(1) = 2;
  double expected = 0.0;
  for (int32_t k = 1; k <= 3; ++k) {
    RUNINFO::NPOINTSEXP(k, 1) = 5;
    RUNINFO::NSTART(k, 1) = 2;
    RUNINFO::NCUTOFF(k, 1) = 4;
    for (int32_t w = 1; w <= 2; ++w) {
      for (int32_t i = 1; i <= 5; ++i) {
        SCANDATA::SCANSEQ(i, w, k, 1) = i + w;
        CLAVERIEINFO::SCANSEQHAT(i, w, k, 1) = i + w + 0.1 * k;
        SCANDATA::WT(i, w, k, 1) = 2.0f;
        // The deviation is 0.1·k at weight 2, so a point of scan k adds 0.02·k². Six points per
        // scan bring the whole sum to 0.12 × (1 + 4 + 9) = 1.68.
        if (i >= 2 && i <= 4) expected += 2.0 * 0.01 * k * k;
      }
    }
  }
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "differences.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "differences"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(10) = 31;
  // The difference listing is switched on and a table is passed, so that the empty file and the
  // untouched marks show that the equilibrium path uses neither.
  CLAVERIEINFO::DEBUGOUTPUTENABLED(10) = 1;
  HatTable hat(5, 2, 3);
  const Sums s = Call(1, &hat.view);
  // Closed before the file is read, so that buffered output would be seen.
  UNITTABLE::UNIT_CLOSE(31);
  EXPECT_NEAR(s.sum, expected, 1e-12);
  EXPECT_EQ(s.count, 18);
  EXPECT_EQ(s.weightSum, 36.0);
  for (const double v : hat.values) EXPECT_EQ(v, 12345.0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "");
}

TEST_F(ResidualCalculate, DifferenceListingShowsEveryTenthPairAndEveryFiftiethPoint) {
  // 50 scans make 25 pairs, of which 1, 11 and 21 are listed. Points are counted from the start of
  // the fit range: 20, 70 and 120.
  Size(1, 50, 1, 130);
  VelocityRun(1, 50, 1, 130);
  for (int32_t p = 1; p <= 25; ++p) {
    RUNINFO::NSTART(p, 1) = 20;
    RUNINFO::NCUTOFF(p, 1) = 120;
  }
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "differences.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "differences"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(10) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(10) = 1;
  Call(1, nullptr, 2);
  UNITTABLE::UNIT_CLOSE(31);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string listing = text.str();
  const std::string head = "iRadi       radius   dcdtHat  281.0000 nm\n";
  for (const int32_t p : {1, 11, 21}) {
    const std::string title = "iRun=1 iScan=" + std::to_string(p) + " - " + std::to_string(p + 25) + "  From=2\n";
    EXPECT_NE(listing.find(title + head + "   20 "), std::string::npos) << listing;
  }
  // The trailing blank matters: without it the title of pair 21 would match.
  EXPECT_EQ(listing.find("iScan=2 "), std::string::npos);
  std::istringstream lines(listing);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) {
    // Titles and column heads both begin with iR; what remains are data rows, whose first five
    // characters hold the point number.
    if (line.rfind("iR", 0) != 0) rows.push_back(line.substr(0, 5));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"   20", "   70", "  120", "   20", "   70", "  120", "   20", "   70",
                                            "  120"}));
}

TEST_F(ResidualCalculate, DetailListingTracesTheEntryAndEveryScoredPoint) {
  Size(1, 2, 1, 2);
  VelocityRun(1, 2, 1, 2, 6.2, 6.6);
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "detail.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "detail"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(25) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(25) = 1;
  COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR = 0;  // before the first iteration
  const Sums s = Call(1, nullptr, 2);
  UNITTABLE::UNIT_CLOSE(31);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A blank line, the entry line, the column heads and one line for each of the two points.
  // ASSERT, because the lines are indexed below.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "ResidualCalculate iter=0 iRun=1 from 2 total_scans=2 nWL=1 dcdtHat output=F");
  EXPECT_EQ(lines[2].substr(0, 20), " iRun iRad  iWLiScan");
  // Four number columns of width 5, then six value columns of width 25. The running sum is the
  // sixth, so it starts at 20 + 5·25.
  EXPECT_EQ(lines[2].size(), 20u + 6 * 25);
  // The last field of the last line is the running sum, the whole sum.
  EXPECT_EQ(lines[4].substr(0, 20), "    1    2    1    1");
  EXPECT_NEAR(std::stod(lines[4].substr(20 + 5 * 25)), s.sum, 1e-12 * s.sum);
}

TEST_F(ResidualCalculate, ConcurrentCallsForDifferentRunsEqualSerialOnes) {
  constexpr int32_t kRuns = 8;
  Size(kRuns, 12, 2, 200);
  for (int32_t run = 1; run <= kRuns; ++run) {
    // Each run gets its own radii and observations, so a call that picked up another run's data
    // would return different sums.
    VelocityRun(run, 12, 2, 200, 6.0 + 0.01 * run, 7.0 - 0.01 * run);
    for (int32_t i = 1; i <= 200; ++i) SCANDATA::OBS(i, 1, 2, run) = 0.1 * i * run;
  }
  std::vector<Sums> serial(kRuns), parallel(kRuns);
  for (int32_t run = 1; run <= kRuns; ++run) serial[run - 1] = Call(run);
  std::vector<std::thread> threads;
  for (int32_t run = 1; run <= kRuns; ++run) {
    // run is captured by value because the loop variable moves on while the thread works. Each
    // thread writes its own element of a vector that was sized beforehand, so no lock is needed.
    threads.emplace_back([run, &parallel] { parallel[run - 1] = Call(run); });
  }
  for (auto& t : threads) t.join();
  for (int32_t run = 0; run < kRuns; ++run) {
    // Exact equality is meant: both calls add the same numbers in the same order, so even the
    // rounding must agree.
    EXPECT_EQ(parallel[run].sum, serial[run].sum);
    EXPECT_EQ(parallel[run].count, serial[run].count);
    EXPECT_EQ(parallel[run].weightSum, serial[run].weightSum);
  }
}

}  // namespace
