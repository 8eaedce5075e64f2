// The fit plot's curves, extremes and residual map from small run tables.
#include "core/fit/report/fit_plot_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"

namespace brunvel {
namespace {

using COMMON_UNCLASSIFIED::PLOTCURVES;
using COMMON_UNCLASSIFIED::PLOTYMAX;
using COMMON_UNCLASSIFIED::PLOTYMIN;

// Run 2 of velocity data: three pairs over points 1..10, plotted pairs 1 and 3.
class FitPlotData : public ::testing::Test {
 protected:
  void SetUp() override {
    FITINFO::EQUILIBRIUMFIT = 0;
    // Seven scans make three pairs, 7 / 2 rounded down, which matches the third extent allocated
    // below; the odd scan belongs to no pair.
    RUNINFO::NSCANS(2) = 7;
    RUNINFO::NWAVELENGTHS(2) = 2;
    for (int32_t k = 1; k <= 3; ++k) {
      RUNINFO::NSTART(k, 2) = 3;
      RUNINFO::NCUTOFF(k, 2) = 8;
    }
    COMMON_UNCLASSIFIED::PLOTSCAN(1, 2) = 1;
    COMMON_UNCLASSIFIED::PLOTSCAN(2, 2) = 3;
    ASSERT_EQ(SCANDATA::OBS.allocate(10, 2, 3, 2), 0);
    ASSERT_EQ(SCANDATA::RESIDPLOT.allocate(10, 2, 3, 2), 0);
    ASSERT_EQ(calc_.allocate(10, 2, 3), 0);
    SCANDATA::OBS.fill(0.0);
    calc_.fill(0.0);
  }
  void TearDown() override { SCANDATA::SCANARRAYSFREE(); }
  CalculatedSignal calc_;
};

TEST_F(FitPlotData, ExtremeCodesNameTheCurveAndTiesKeepTheEarlierOne) {
  // Codes 2, 3 and 4 stand for the calculated curve, the observed curve and the residual, which is
  // observed minus calculated. In the last case the residual 1 - (-2) = 3 lies above both curves,
  // so the maximum is 3 with code 4.
  const struct {
    float calc, obs;
    int32_t minCode, maxCode;
    float min, max;
  } cases[] = {
      {1.0f, 1.0f, 4, 2, 0.0f, 1.0f},      // equal curves: the maximum is the calculated one
      {2.0f, 3.0f, 4, 3, 1.0f, 3.0f},      // residual 1 lowest, observed highest
      {-1.0f, -3.0f, 3, 2, -3.0f, -1.0f},  // residual -2 lies between
      {0.5f, 2.0f, 2, 3, 0.5f, 2.0f},      // residual 1.5 between
      {-2.0f, 1.0f, 2, 4, -2.0f, 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.calc << " " << c.obs);
    PlotRecord rec;
    // The starting extremes have to be set before the first update; a fresh record per case keeps
    // one case's extremes out of the next.
    PLOTEXTREMES_INIT(rec);
    rec.inRange = {true, false};
    rec.calculated[0] = c.calc;
    rec.observed[0] = c.obs;
    PLOTEXTREMES_UPDATE(2, 7, rec);
    EXPECT_EQ(rec.codes[0], c.minCode);
    EXPECT_EQ(rec.codes[1], c.maxCode);
    EXPECT_EQ(rec.minimum[0], c.min);
    EXPECT_EQ(rec.maximum[0], c.max);
    EXPECT_EQ(rec.positions[0], 7);
    EXPECT_EQ(rec.positions[1], 7);
    EXPECT_EQ(PLOTCURVES(7, 1, 2), c.calc);
    EXPECT_EQ(rec.minimum[1], 1e30f);  // scan 2 not in range: untouched
  }
}

TEST_F(FitPlotData, ANumberThatIsNotANumberNeverBecomesAnExtreme) {
  PlotRecord rec;
  PLOTEXTREMES_INIT(rec);
  rec.inRange = {true, false};
  rec.calculated[0] = 1.0f;
  rec.observed[0] = 5.0f;
  PLOTEXTREMES_UPDATE(2, 4, rec);
  rec.observed[0] = std::numeric_limits<float>::quiet_NaN();
  // The NaN makes the residual NaN as well, and ordered comparisons with NaN are false. The one
  // number left at point 5, the calculated 1.0, only ties the minimum already held, so the
  // extremes of point 4 must survive.
  PLOTEXTREMES_UPDATE(2, 5, rec);
  EXPECT_EQ(rec.maximum[0], 5.0f);
  EXPECT_EQ(rec.positions[1], 4);
  EXPECT_EQ(rec.minimum[0], 1.0f);
}

TEST_F(FitPlotData, CurvesAndExtremesOfTheTwoPlottedPairsAtTheirWavelength) {
  for (int32_t j = 1; j <= 10; ++j) {
    // The residual is 0.05 at each point, below both curves: over points 3..8 the calculated curve
    // runs from 0.25 to 0.75 and the observed one from 0.3 to 0.8.
    SCANDATA::OBS(j, 2, 1, 2) = 0.1 * j;
    calc_(j, 2, 1) = 0.1 * j - 0.05;
    SCANDATA::OBS(j, 1, 1, 2) = 100.0;  // another wavelength: never read
  }
  RUNINFO::NSTART(3, 2) = 9;  // pair 3 outside the range 3..8 asked for
  RUNINFO::NCUTOFF(3, 2) = 10;
  // A marker value in the second plotted slot: it must still be there after the fill, since pair 3
  // has no point in 3..8 and its curve is not written.
  PLOTCURVES(5, 2, 2) = -7.0f;
  PlotCurvesFill(2, 2, 3, 8, calc_);
  EXPECT_FLOAT_EQ(PLOTYMIN(1, 2), 0.05f);  // the residual
  EXPECT_FLOAT_EQ(PLOTYMAX(1, 2), 0.8f);   // observed at point 8
  // The first index here is 1 for the minimum and 2 for the maximum, unlike PLOTYMIN and PLOTYMAX,
  // whose first index is the plotted slot.
  EXPECT_EQ(FITPLOTDATA::PLOTEXTREMECODES(1, 2), FITPLOTDATA::kExtremeResidual);
  EXPECT_EQ(FITPLOTDATA::PLOTEXTREMECODES(2, 2), FITPLOTDATA::kExtremeObserved);
  EXPECT_EQ(FITPLOTDATA::PLOTEXTREMEPOSITIONS(1, 2), 3);  // the first of equal residuals
  EXPECT_EQ(FITPLOTDATA::PLOTEXTREMEPOSITIONS(2, 2), 8);
  EXPECT_FLOAT_EQ(PLOTCURVES(4, 1, 2), 0.35f);
  EXPECT_EQ(PLOTYMIN(2, 2), 1e30f);  // no point of pair 3 in range
  EXPECT_EQ(PLOTYMAX(2, 2), -1e30f);
  EXPECT_EQ(PLOTCURVES(5, 2, 2), -7.0f);
  // The second fill must start the extremes afresh, or the 0.05 of the first one would remain.
  PlotCurvesFill(2, 3, 3, 8, calc_);  // a wavelength the run does not have: no points
  EXPECT_EQ(PLOTYMIN(1, 2), 1e30f);
}

TEST_F(FitPlotData, EquilibriumCurvesComeFromTheSimulatedScans) {
  FITINFO::EQUILIBRIUMFIT = 1;
  RUNINFO::NSCANS(2) = 3;
  RUNINFO::NWAVELENGTHS(2) = 1;
  // SetUp does not allocate these two global arrays, so they are released first and get this
  // test's extents whatever ran before.
  SCANDATA::SCANSEQ.deallocate();
  CLAVERIEINFO::SCANSEQHAT.deallocate();
  ASSERT_EQ(SCANDATA::SCANSEQ.allocate(10, 1, 3, 2), 0);
  ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(10, 1, 3, 2), 0);
  SCANDATA::SCANSEQ.fill(2.0);
  CLAVERIEINFO::SCANSEQHAT.fill(1.5);
  // calc_ is still all zeros here, so the 1.5 found below can only come from SCANSEQHAT. With
  // three single scans instead of pairs, slot 2 shows scan 3, and its residual is 2.0 - 1.5 = 0.5.
  PlotCurvesFill(2, 1, 3, 8, calc_);
  EXPECT_EQ(PLOTCURVES(6, 2, 2), 1.5f);
  EXPECT_EQ(PLOTYMAX(2, 2), 2.0f);
  EXPECT_EQ(PLOTYMIN(2, 2), 0.5f);
  FITINFO::EQUILIBRIUMFIT = 0;
}

TEST_F(FitPlotData, ResidualMapIsZeroOutsideEachPairsRange) {
  SCANDATA::RESIDPLOT.fill(99.0f);
  RUNINFO::NSTART(2, 2) = 5;
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t j = 1; j <= 10; ++j) {
      SCANDATA::OBS(j, 1, k, 2) = k + 0.5;
      calc_(j, 1, k) = k;
    }
  // The run's range spans all its pairs: the lowest start of 3, 5 and 3 and the highest cutoff, 8.
  // Pair 2 therefore has points 3 and 4 inside the run's range but outside its own.
  const std::array<int32_t, 2> range = RunPointRange(2);
  EXPECT_EQ(range, (std::array<int32_t, 2>{3, 8}));
  ResidualMapFill(2, 1, range[0], range[1], calc_);
  EXPECT_EQ(SCANDATA::RESIDPLOT(3, 1, 1, 2), 0.5f);
  EXPECT_EQ(SCANDATA::RESIDPLOT(4, 1, 2, 2), 0.0f);  // before pair 2's range
  EXPECT_EQ(SCANDATA::RESIDPLOT(5, 1, 2, 2), 0.5f);
  EXPECT_EQ(SCANDATA::RESIDPLOT(9, 1, 1, 2), 99.0f);  // beyond c..d: not touched
  EXPECT_EQ(SCANDATA::RESIDPLOT(3, 2, 1, 2), 99.0f);  // another wavelength
}

TEST(FitPlotRange, ARunWithoutPairsHasAnEmptyRange) {
  FITINFO::EQUILIBRIUMFIT = 0;
  // One scan makes no pair, so the lowest start and the highest cutoff keep their starting limits.
  // First is then greater than last, and a loop from first to last does nothing.
  RUNINFO::NSCANS(5) = 1;
  EXPECT_EQ(RunPointRange(5),
            (std::array<int32_t, 2>{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}));
}

}  // namespace
}  // namespace brunvel
