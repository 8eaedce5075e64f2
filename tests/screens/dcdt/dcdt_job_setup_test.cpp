// The dc/dt and WDA jobs' set-ups: the window's state, handed to the core
// after the job gate has granted the job, gives the answer a velocity run of a
// known species has, and a dc/dt after a WDA gives the first dc/dt's answer
// bit for bit.
#include "screens/dcdt/dcdt_job_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/job_gate.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_averages.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/report_inputs.h"
#include "core/dcdt/weight_averages.h"
#include "core/wda/wda_driver.h"
#include "core/wda/wda_settings.h"
#include "screens/dcdt/radial_grid_scans.h"
#include "screens/dcdt/wda_job_setup.h"
#include "tests/core/dcdt/lamm_velocity_run.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::EvenTimes;
using testing::kLammBase;
using testing::kLammMeniscus;
using testing::kLammRpm;
using testing::SyntheticRun;
using testing::VelocityRun;

constexpr double kSpeciesS = 5e-13, kSpeciesD = 1e-7, kSpeciesC0 = 0.8;
constexpr int32_t kRadialGridPoints = 1600;

// What the dc/dt window holds for a run in dc/dt mode with its s* grid of
// sGridPoints points.
DcdtRunState WindowState(const std::string& path, int32_t sGridPoints) {
  DcdtRunState state;
  state.cellDataPath = path;
  state.runDescription = "One boundary of known s";
  state.nSGridPoints = sGridPoints;
  state.nRadialPoints = 3;
  return state;
}

// What a dc/dt job leaves for the window: the s* grid and the curves of g(s*).
struct DcdtAnswer {
  int32_t status = -1;
  std::vector<double> grid, dcdtAvg, gHat, g;
  std::vector<double> rGrid;
  double sedTimeHarmonic = 0;
};

// One dc/dt job as the window runs it: the gate, the set-up from the window's
// state, the computation and (in dc/dt mode) the averages.
DcdtAnswer DcdtJob(const SyntheticRun& run, const DcdtRunState& state) {
  std::string refusal;
  JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  EXPECT_TRUE(hold) << refusal;
  DcdtJobSetUp(state);
  std::vector<int32_t> pointCounts(kDcdtScanRows), rpms(kDcdtScanRows);
  std::vector<double> temperatures(kDcdtScanRows), omegaSqTs(kDcdtScanRows);
  DcdtAnswer answer;
  answer.rGrid.assign(kRadialGridPoints, 0.0);
  double omSqTMean = 0, gridStep = 0;
  int32_t scansTaken = 0, secondHalf = 0;
  answer.status = dcdt_dcdtCompute(&run, state.doWide, state.flotation, kRadialGridPoints, pointCounts.data(),
                                   temperatures.data(), rpms.data(), omegaSqTs.data(), omSqTMean, scansTaken,
                                   secondHalf, answer.sedTimeHarmonic, answer.rGrid.data(), gridStep, 0.0,
                                   state.sStarFactor);
  if (answer.status != 0 || state.doWide != 0) return answer;
  answer.status = DCDT_AVGSTDDEVMEAN(&run, answer.sedTimeHarmonic, 0, 0.0, 1, DCDT::nDcdtSGridPoints, 0);
  for (int32_t i = 1; i <= DCDT::nDcdtSGridPoints; ++i) {
    answer.grid.push_back(DCDT::sStarDcdtGrid(i));
    answer.dcdtAvg.push_back(DCDT::dcdtAvg(i, 1));
    answer.gHat.push_back(DCDT::gHat(i, 1, 1));
    answer.g.push_back(DCDT::g(i, 1, 1));
  }
  return answer;
}

// A WDA as the window runs it: dc/dt places the scans on its radial grid, the
// window keeps its copy, and the WDA job writes its inputs from the window's
// state. Gives the s* of the largest g(s*) at the first radial point.
double WdaJob(const SyntheticRun& run, const std::string& path) {
  DcdtRunState wide = WindowState(path, 1000);
  wide.doWide = 1;
  const DcdtAnswer placed = DcdtJob(run, wide);
  EXPECT_EQ(placed.status, 0);
  const auto gridScans = std::make_shared<const RadialGridScans>(RadialGridScans::OfLastDcdt());

  std::string refusal;
  JobGateHold hold = JobGate::begin("The wide distribution analysis", kWdaJob, refusal);
  EXPECT_TRUE(hold) << refusal;
  WdaRunState state;
  state.cellDataPath = path;
  state.run = &run;
  state.smoothPct = 2;
  state.radialGrid = {6.18, 6.19, 6.2};  // the boundary passes them during the scans
  state.validRadii = state.radialGrid;
  state.plotted.assign(state.radialGrid.size(), true);
  const auto scans = static_cast<int32_t>(run.scans.size());
  state.speeds = {{kLammRpm, scans}};
  for (const testing::SyntheticScan& scan : run.scans) state.omegaSqTs.push_back(scan.values.omegaSqT);
  state.scansTaken = scans;
  state.rGrid = placed.rGrid;
  state.gridScans = gridScans;
  state.avgPointsMinus = state.avgPointsPlus = 2;
  EXPECT_EQ(WdaJobSetUp(state).size(), state.radialGrid.size());

  WDA_ANALYSIS::RadiusOfSpeed menisci, bases;
  menisci(1) = static_cast<float>(kLammMeniscus);
  bases(1) = static_cast<float>(kLammBase);
  std::vector<int16_t> scanNumbers;
  for (int32_t k = 1; k <= scans; ++k) scanNumbers.push_back(static_cast<int16_t>(k));
  DCDT_WIDEDISTRIBUTION(1, menisci, bases, scanNumbers.data());
  int32_t peak = 1;
  for (int32_t i = 1; i <= DCDT::nSGridPoints; ++i)
    if (DCDT::gGrid(i, 1, 1) > DCDT::gGrid(peak, 1, 1)) peak = i;
  return DCDT::nSGridPoints > 0 ? DCDT::sStarGrid(peak) : 0.0;
}

class DcdtJobSetUpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DcdtArraysFree();
    DCDT::scanTimeDcdt.deallocate();
  }
  testing::TempDir dir_;
  std::string path_ = (dir_.path() / "boundary.abr").string();
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompts_{answerer_};
};

TEST_F(DcdtJobSetUpTest, TheWindowsStateGivesTheBoundarysSAndLoadingConcentration) {
  const SyntheticRun run = VelocityRun({{kSpeciesS, kSpeciesD, kSpeciesC0}}, EvenTimes(10, 2000, 60));
  const DcdtAnswer answer = DcdtJob(run, WindowState(path_, 800));
  ASSERT_EQ(answer.status, 0);
  EXPECT_TRUE(answerer_.messages().empty());
  // The grid the window chose, with the peak of g(s*) at the species' s.
  ASSERT_EQ(answer.grid.size(), 800u);
  const auto peak = std::max_element(answer.g.begin(), answer.g.end()) - answer.g.begin();
  EXPECT_NEAR(answer.grid[static_cast<size_t>(peak)], kSpeciesS, 2 * DCDT::sStarGridStep);
  // Over s/2..3s/2 the area of g(s*) is the loading concentration.
  const int32_t first = static_cast<int32_t>(std::ceil(0.5 * kSpeciesS / DCDT::sStarGridStep));
  const int32_t count = static_cast<int32_t>(kSpeciesS / DCDT::sStarGridStep);
  DCDT::WeightAverageRecord ofGHat, ofG;
  DCDT_WEIGHTAVERAGES(0, 1, first, count, ofGHat, ofG);
  EXPECT_NEAR(ofG.area / kSpeciesC0, 1.0, 0.03);
  EXPECT_NEAR(ofG.sw / kSpeciesS, 1.0, 0.01);
  // The reports print the window's description of the run.
  EXPECT_EQ(DCDT::RunDescriptionText.trimmed(), "One boundary of known s");
}

TEST_F(DcdtJobSetUpTest, ADcdtAfterAWdaGivesTheFirstAnswerBitForBit) {
  const SyntheticRun run = VelocityRun({{kSpeciesS, kSpeciesD, kSpeciesC0}}, EvenTimes(10, 2000, 60));
  const DcdtAnswer first = DcdtJob(run, WindowState(path_, 1000));
  ASSERT_EQ(first.status, 0);

  // The WDA of the run finds the same species: its g(s*) peaks at s.
  EXPECT_NEAR(WdaJob(run, path_) / kSpeciesS, 1.0, 0.05);
  EXPECT_EQ(DCDT::wdaChosen, 1);

  const DcdtAnswer again = DcdtJob(run, WindowState(path_, 1000));
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(again.grid, first.grid);
  EXPECT_EQ(again.dcdtAvg, first.dcdtAvg);
  EXPECT_EQ(again.gHat, first.gHat);
  EXPECT_EQ(again.g, first.g);
}

}  // namespace
}  // namespace brunvel
