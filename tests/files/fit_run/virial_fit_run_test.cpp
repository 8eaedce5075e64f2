// A non-ideal equilibrium fit run end to end by the fit driver: three
// loadings of one species with a second virial coefficient at one speed,
// stored from the closed-form profile plus seeded noise, fitted globally for
// the molar mass, the virial coefficient and each loading; the Monte Carlo
// series gives the spread that the best values must meet the truth within.
#include "core/data/records/fit_status.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

constexpr double kTrueMolarMass = 30000.0;
constexpr double kTrueVirial = 0.01;  // L/g: ln γ = 0.1 at 5 g/L

TEST(VirialProfile, HoldsItsLoadingAndItsActivityFollowsTheIdealFactor) {
  testruns::StoredRun run;
  run.speedRpm = 12000;
  for (int k = 0; k < 301; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 300));
  const testruns::IdealSpecies species;
  const std::vector<float> c = testruns::VirialEquilibriumSignal(species, kTrueVirial, 5.0, run);
  // ln(c γ) rises as σ ξ between any two radii.
  const std::vector<float> ideal = testruns::IdealEquilibriumSignal(species, 5.0, run);
  const auto activity = [&](size_t k) { return std::log(c[k]) + 2.0 * kTrueVirial * c[k]; };
  const double rise = std::log(ideal[300] / ideal[150]);
  EXPECT_NEAR(activity(300) - activity(150), rise, 1e-6);
  // The trapezoids of r c on the fine grid hold the loaded amount.
  double amount = 0.0;
  for (size_t k = 1; k < c.size(); ++k)
    amount += 0.5 * (run.radii[k] - run.radii[k - 1]) * (run.radii[k] * c[k] + run.radii[k - 1] * c[k - 1]);
  EXPECT_NEAR(amount / ((7.2 * 7.2 - 6.9 * 6.9) / 2.0), 5.0, 1e-5 * 5.0);
}

class VirialFitRun : public FitRunTest {};

TEST_F(VirialFitRun, AGlobalFitOfThreeLoadingsRecoversTheMolarMassAndTheVirialCoefficient) {
  const std::vector<double> loads = {1.0, 3.0, 5.0};
  testruns::IdealFitSetUp setUp;
  for (size_t k = 0; k < loads.size(); ++k) {
    setUp.cellPaths.push_back(FitRunTest::EquilibriumRunStore(
        "load" + std::to_string(k + 1), 12000, static_cast<uint32_t>(60 + k), [&](const testruns::StoredRun& run) {
          return testruns::VirialEquilibriumSignal(species_, kTrueVirial, loads[k], run);
        }));
    setUp.loadStarts.push_back(loads[k] * (k == 1 ? 0.9 : 1.1));
  }
  setUp.molarMassStart = 26000.0;
  setUp.virialStart = 0.004;
  setUp.virialFitted = true;
  setUp.errorEstimation = 2;
  setUp.subsets = 12;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint best = MinimumFileBest(Output("_01Min001.txt"));
  ASSERT_EQ(best.types.size(), 5u);
  std::vector<double> truth;
  for (const int32_t type : best.types) truth.push_back(type == 4 ? kTrueMolarMass : type == 81 ? kTrueVirial : 0.0);
  size_t load = 0;
  for (double& t : truth)
    if (t == 0.0) t = loads[load++];
  ASSERT_EQ(load, loads.size());
  BestWithinSpreadOfTruth(truth);
  // 150 points, 5 parameters: the RMS deviation lies near the noise.
  EXPECT_NEAR(best.rms, kNoise, 0.15 * kNoise);
}

}  // namespace
}  // namespace brunvel::fitrun
