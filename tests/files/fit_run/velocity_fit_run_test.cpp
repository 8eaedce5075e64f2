// A velocity fit run end to end by the fit driver: scans of one ideal species
// made by the program's velocity simulator at known s, D and loading
// concentration, stored with seeded noise as a cell data file, and fitted
// back by Levenberg-Marquardt from a perturbed start with a Monte Carlo series.
#include "core/data/records/objective_records.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/fit_status.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

class VelocityFitRun : public FitRunTest {};

TEST_F(VelocityFitRun, LevenbergMarquardtRecoversSedimentationDiffusionAndLoading) {
  // Eight scans at 50,000 rpm on the simulator's grid of 200 points from the
  // meniscus at 6.0 cm to the base at 7.2 cm; the data radii are grid points.
  constexpr int32_t kGrid = 200, kFirst = 4, kLast = 190, kScans = 8;
  const double s = 4.0, d = 6.0, c0 = 0.5;
  testruns::StoredRun run;
  run.equilibrium = false;
  run.speedRpm = 50000;
  run.meniscus = 6.0f;
  run.base = 7.2f;
  for (int32_t j = kFirst; j <= kLast; ++j) run.radii.push_back(static_cast<float>(6.0 + 1.2 * (j - 1) / (kGrid - 1)));
  for (int32_t k = 1; k <= kScans; ++k)
    run.scans.push_back({1200 * k, std::vector<float>(run.radii.size(), 0.0f)});
  testruns::IdealFitSetUp setUp;
  setUp.velocity = true;
  setUp.meniscus = 6.0;
  setUp.base = 7.2;
  setUp.gridPoints = kGrid;
  setUp.cellPaths = {(dir_ / "blank.abr").string()};
  ASSERT_TRUE(testruns::StoredRunWrite(run, setUp.cellPaths[0]));

  // The simulator's scans at the true values: one evaluation, nothing fitted.
  setUp.sStart = s;
  setUp.dStart = d;
  setUp.loadStarts = {c0};
  setUp.fitted = false;
  setUp.method = 1;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  ReportClear();
  for (int32_t k = 1; k <= kScans; ++k) {
    std::vector<float>& values = run.scans[static_cast<size_t>(k - 1)].values;
    for (int32_t j = kFirst; j <= kLast; ++j) {
      ASSERT_NEAR(OBJECTIVE::SIMRADIUS(j, 1, 1), run.radii[static_cast<size_t>(j - kFirst)], 1e-5);
      values[static_cast<size_t>(j - kFirst)] = static_cast<float>(SCANDATA::SIM(j, 1, k, 1));
    }
  }
  ASSERT_GT(run.scans.back().values.back(), 0.3f) << "the plateau holds the species";
  setUp.cellPaths = {RunStore("velocity", run, 3)};

  setUp.fitted = true;
  setUp.method = 2;
  setUp.sStart = 3.4;
  setUp.dStart = 7.0;
  setUp.loadStarts = {0.42};
  setUp.errorEstimation = 2;
  setUp.subsets = 8;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint best = MinimumFileBest(Output("_01Min002.txt"));
  const auto spread = MeanTable(TheReportDocument().plainText());
  ASSERT_EQ(best.params.size(), 3u);
  ASSERT_EQ(best.types.size(), 3u);
  ASSERT_EQ(spread.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(best.types[i]);
    const double truth = best.types[i] == 30 ? s : best.types[i] == 20 ? d : c0;
    EXPECT_GT(spread[i].second, 0.0);
    EXPECT_LE(std::fabs(best.params[i] - truth), 3.0 * spread[i].second) << best.params[i];
  }
  // Pairs of scans are fitted: the differences carry the noise of two scans.
  EXPECT_NEAR(best.rms, kNoise * std::sqrt(2.0), 0.25 * kNoise * std::sqrt(2.0));
}

}  // namespace
}  // namespace brunvel::fitrun
