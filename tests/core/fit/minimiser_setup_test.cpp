// The fit set-up: the residual count over runs, scans and wavelengths, the
// simplex path of a simulation, and the refusal of a chi-squared fit with
// too few points.
#include "core/fit/minimiser_setup.h"

#include <gtest/gtest.h>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/run_info.h"
#include "tests/core/fit/minpack_problems.h"

namespace {

using COMMON_PARAMETERS::PARAMS;

// Runs with the given scan counts and wavelength counts; scan k of every run
// fits points 10..(10 + k), so it holds k + 1 points.
void RunsSet(const std::vector<int32_t>& scans, const std::vector<int32_t>& wavelengths) {
  RUNINFO::NRUNS = static_cast<int32_t>(scans.size());
  for (size_t r = 0; r < scans.size(); ++r) {
    const auto run = static_cast<int32_t>(r + 1);
    RUNINFO::NSCANS(run) = scans[r];
    RUNINFO::NWL(run) = wavelengths[r];
    for (int32_t k = 1; k <= scans[r]; ++k) {
      RUNINFO::NSTART(k, run) = 10;
      RUNINFO::NCUTOFF(k, run) = 10 + k;
    }
  }
}

TEST(FitSetup, CountsTheResidualsOfPairsAndScans) {
  struct Case {
    const char* what;
    int32_t equilibrium;
    std::vector<int32_t> scans, wavelengths;
    int32_t expected;
  };
  const Case cases[] = {
      {"7 velocity scans give 3 pairs", 0, {7}, {1}, 2 + 3 + 4},
      {"equilibrium scans count whole", 1, {3}, {1}, 2 + 3 + 4},
      {"the second run's points twice", 1, {2, 2, 1}, {1, 2, 1}, 5 + 2 * 5 + 2},
      {"a velocity run of one scan adds nothing", 0, {1, 2}, {1, 1}, 2},
      {"no runs", 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FITINFO::EQUILIBRIUMFIT = c.equilibrium;
    RunsSet(c.scans, c.wavelengths);
    EXPECT_EQ(ResidualCountOfRuns(), c.expected);
  }
}

TEST(FitSetup, LevenbergMarquardtSavesTheStartAndTheSimplexBuildsVertices) {
  brunvel::testing::MinimiserStateReset(2, 0);
  FITINFO::EQUILIBRIUMFIT = 1;
  FITINFO::FITTYPE = 1;
  RunsSet({3}, {1});
  PARAMS(1, 1) = 4.0;
  PARAMS(2, 1) = 5.0;
  ASSERT_EQ(FIT_SETUP(3, 2), 0);
  EXPECT_EQ(MINIMISERS::NRESIDUALS, 9);
  EXPECT_EQ(MINIMISERS::REPLICATEINDEX, 3);
  EXPECT_EQ(MINIMISERS::STARTPOINT(1), 4.0);
  EXPECT_EQ(MINIMISERS::STARTPOINT(2), 5.0);
  EXPECT_EQ(MINIMISERS::LMRESIDUALS.size(), 9);

  // A simulation takes the simplex path whatever the method: the start moves
  // to the last vertex.
  FITINFO::SIMULATION = 1;
  ASSERT_EQ(FIT_SETUP(1, 2), 0);
  EXPECT_EQ(PARAMS(1, 3), 4.0);
  EXPECT_EQ(PARAMS(2, 3), 5.0);
  FITINFO::SIMULATION = 0;
}

TEST(FitSetup, AChiSquaredFitWithTooFewPointsIsRefused) {
  brunvel::testing::MinimiserStateReset(3, 0);
  FITINFO::EQUILIBRIUMFIT = 1;
  FITINFO::FITTYPE = 4;
  RunsSet({1}, {1});  // 2 points for 3 parameters
  for (const int32_t method : {1, 2}) {
    (void)FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    EXPECT_EQ(FIT_SETUP(1, method), 1);
    EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).rfind("\bToo few points (2) for a Chi2", 0),
              0u);
  }
  FITINFO::FITTYPE = 1;
}

}  // namespace
