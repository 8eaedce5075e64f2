// An isodesmic equilibrium fit started from a control file as the program
// stores it: the model file marks A's one reaction as its indefinite
// isodesmic self-association, and the control file holds the association
// constant. The run is stored from the closed-form total of the chain,
// c = (M/K) x/(1 - x)^2 g/L with x = K c1 (c1 the molar monomer
// concentration), plus seeded noise; with K held at the value the run was
// made with, the fitted loading must be the one stored and the residuals no
// larger than the noise, which holds only when the chain is taken from its
// total at every point.
#include "core/data/records/kinetics_records.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr double kChainK = 2e4;         // L/mol, each step A_n + A <-> A_(n+1)
constexpr double kChainLoading = 0.5;   // g/L

class IsodesmicControlFileFitRun : public ControlFileFitRun {};

TEST_F(IsodesmicControlFileFitRun, TheChainTotalFollowsItsClosedForm) {
  testruns::StoredRun run;
  run.speedRpm = 12000;
  for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
  run.scans.push_back({90000, testruns::IsodesmicEquilibriumSignal(species_, kChainK, kChainLoading, run), {}});
  const std::string cellPath = RunStore("isodesmic", run, 23);

  ModelStore({"A"}, [](ModelRecord& model) {
    model.reactionCount = 1;
    model.stoichiometry[0][0] = -128;  // the model editor's mark of an isodesmic chain
    model.selfAssociationCount = 1;
    model.selfAssociationReaction[0] = 0;
    model.selfAssociationSpecies[0] = 0;
    model.ReactionGroupsBuild();
  });
  ControlDataSet set;
  set.cellPath = cellPath;
  set.scans = ScanBits(0, 1);
  set.geometryGiven = true;
  set.meniscus = 6.9, set.base = 7.2;
  set.loadStart = 0.7 * kChainLoading;
  ControlFileStore({set}, species_.molarMass, [](ControlScreenModel& screen) {
    ControlFileRecord& c = screen.record();
    c.molParHeld[0][0] = true;  // the monomer's molar mass
    c.Keq[0] = kChainK;
    c.KeqLo[0] = c.KeqHi[0] = NO_VALUE;
    c.KeqHeld[0] = true;
  });
  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(KINETICS::ISODESMICTOTAL, 0) << "the model's isodesmic chain is taken from its total";
  const BestPoint best = MinimumFileBest(Output("_01Min001.txt"));
  ASSERT_EQ(best.types, (std::vector<int32_t>{7}));
  EXPECT_NEAR(best.params[0], kChainLoading, 0.01 * kChainLoading);
  // 50 points, one parameter: the RMS deviation lies near the noise.
  EXPECT_NEAR(best.rms, kNoise, 0.25 * kNoise);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

}  // namespace
}  // namespace brunvel::fitrun
