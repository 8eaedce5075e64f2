// An isodesmic equilibrium fit run end to end by the fit driver: one
// indefinitely self-associating species at three speeds and loadings, stored
// from the closed-form profile plus seeded noise, fitted globally for the
// association constant and each loading; the Monte Carlo series gives the
// spread that the best values must meet the truth within.
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

constexpr double kTrueK = 2e4;  // L/mol, each step A_n + A <-> A_(n+1)

TEST(IsodesmicProfile, HoldsItsLoading) {
  testruns::StoredRun run;
  run.speedRpm = 16000;
  for (int k = 0; k < 301; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 300));
  const testruns::IdealSpecies species;
  const std::vector<float> c = testruns::IsodesmicEquilibriumSignal(species, kTrueK, 0.3, run);
  double amount = 0.0;
  for (size_t k = 1; k < c.size(); ++k)
    amount += 0.5 * (run.radii[k] - run.radii[k - 1]) * (run.radii[k] * c[k] + run.radii[k - 1] * c[k - 1]);
  EXPECT_NEAR(amount / ((7.2 * 7.2 - 6.9 * 6.9) / 2.0), 0.3, 1e-4 * 0.3);
  // The n-mers gather at the base far more than the monomer alone would.
  const std::vector<float> ideal = testruns::IdealEquilibriumSignal(species, 0.3, run);
  EXPECT_GT(c.back() / c.front(), 1.5 * ideal.back() / ideal.front());
}

class IsodesmicFitRun : public FitRunTest {};

TEST_F(IsodesmicFitRun, AGlobalFitOfThreeSpeedsSharesTheAssociationConstantAndKeepsEachLoading) {
  const std::vector<int32_t> speeds = {8000, 12000, 16000};
  const std::vector<double> loads = {1.0, 0.5, 0.3};
  testruns::IdealFitSetUp setUp;
  for (size_t k = 0; k < speeds.size(); ++k) {
    setUp.cellPaths.push_back(FitRunTest::EquilibriumRunStore(
        "speed" + std::to_string(k + 1), speeds[k], static_cast<uint32_t>(70 + k),
        [&](const testruns::StoredRun& run) {
          return testruns::IsodesmicEquilibriumSignal(species_, kTrueK, loads[k], run);
        }));
    setUp.loadStarts.push_back(loads[k] * (k == 1 ? 0.8 : 1.2));
  }
  setUp.isodesmicKStart = 8e3;
  setUp.errorEstimation = 2;
  setUp.subsets = 12;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(KINETICS::ISODESMICMODEL, 0);
  const BestPoint best = BestWithinSpreadOfTruth({loads[0], loads[1], loads[2], kTrueK});
  EXPECT_EQ(best.types, (std::vector<int32_t>{7, 7, 7, 12}));
  // 150 points, 4 parameters: the RMS deviation lies near the noise.
  EXPECT_NEAR(best.rms, kNoise, 0.15 * kNoise);
}

}  // namespace
}  // namespace brunvel::fitrun
