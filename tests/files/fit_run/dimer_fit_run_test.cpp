// A global fit run end to end by the fit driver: three equilibrium runs of a
// monomer-dimer system at different speeds, stored from the closed-form
// profiles plus seeded noise, share the dimerisation constant and keep their
// own loading concentrations; the Monte Carlo series gives the spread.
#include "core/data/records/fit_status.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

constexpr double kTrueDimerK = 5e4;  // L/mol

class DimerFitRun : public FitRunTest {
 protected:
  // A monomer-dimer equilibrium run at rpm with the monomer at c1m g/L at the
  // meniscus; returns its loading.
  double DimerRunStore(const std::string& name, int32_t rpm, double c1m, uint32_t seed, std::string& path) {
    double loading = 0.0;
    path = EquilibriumRunStore(name, rpm, seed, [&](const testruns::StoredRun& run) {
      const testruns::DimerProfile profile = testruns::DimerEquilibriumSignal(species_, kTrueDimerK, c1m, run);
      loading = profile.loading;
      return profile.signal;
    });
    return loading;
  }
};

TEST_F(DimerFitRun, AGlobalFitOfThreeSpeedsSharesTheDimerisationConstantAndKeepsEachLoading) {
  const std::vector<int32_t> speeds = {8000, 12000, 16000};
  const std::vector<double> monomerAtMeniscus = {0.15, 0.1, 0.05};
  testruns::IdealFitSetUp setUp;
  std::vector<double> loads;
  for (size_t k = 0; k < speeds.size(); ++k) {
    std::string path;
    loads.push_back(DimerRunStore("speed" + std::to_string(k + 1), speeds[k], monomerAtMeniscus[k],
                                  static_cast<uint32_t>(40 + k), path));
    setUp.cellPaths.push_back(path);
    setUp.loadStarts.push_back(loads.back() * (k == 1 ? 0.8 : 1.2));
  }
  setUp.dimerKStart = 2e4;
  setUp.errorEstimation = 2;
  setUp.subsets = 12;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint best = BestWithinSpreadOfTruth({loads[0], loads[1], loads[2], kTrueDimerK});
  // One constant for the three runs (type 12) after the three loadings (type 7).
  EXPECT_EQ(best.types, (std::vector<int32_t>{7, 7, 7, 12}));
  // 147 points, 4 parameters: the RMS deviation lies near the noise.
  EXPECT_NEAR(best.rms, kNoise, 0.15 * kNoise);
  for (const char* run : {"_01Min001.txt", "_02Min001.txt", "_03Min001.txt"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string("ideal fit") + run))) << run;
}

}  // namespace
}  // namespace brunvel::fitrun
