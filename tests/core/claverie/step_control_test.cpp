// The time steps of a scan: landing on scan times, growth of the step,
// halvings with recovery, a step bad through every halving, the user's stop
// and the pause word.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/claverie/claverie_state.h"
#include "core/claverie/simulation_output.h"
#include "core/claverie/step_control.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel::testing {
namespace {

struct StepCase {
  const char* name;
  std::vector<double> scanTimes;
  double dt0;
  double growth;
  int32_t steps;  // accepted steps of the run
};

class ScanSteps : public ::testing::TestWithParam<StepCase> {};

// A fast, ideal species with steps held only by the scan times.
TEST_P(ScanSteps, LandOnEveryScanAndGrowAsAllowed) {
  const StepCase& c = GetParam();
  ClaverieRunSpec p;
  p.points = 41;
  p.scanTimes = c.scanTimes;
  p.dt0 = c.dt0;
  p.growth = c.growth;
  ClaverieWorld world(p);
  world.simulate();
  EXPECT_EQ(OBJECTIVE::RunSimStats(1).STEPS.load(), c.steps);
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), c.scanTimes.back());
  EXPECT_EQ(OBJECTIVE::RunSimStats(1).HALVINGS.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanSteps,
                         ::testing::Values(
                             // 10, 10, 5 (landing) twice: the step after a landing starts again from 10.
                             StepCase{"Landing", {25.0, 50.0}, 10.0, 1.0, 6},
                             // 1, 2, 4, 8, 16, 32, then 64 cut to 37.
                             StepCase{"GrowthInTheOnlyScan", {100.0}, 1.0, 2.0, 7},
                             // First scan as above; then 64 (grows to 128, below the scan's time) and 128 cut to 36.
                             StepCase{"GrowthInLaterScans", {100.0, 200.0}, 1.0, 2.0, 9},
                             // The first step already ends at the scan: held, no growth.
                             StepCase{"FirstStepLands", {5.0, 10.0}, 5.0, 2.0, 2}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Material sedimenting into the empty base region makes the first steps
// undershoot there; two halvings of each bad step give a good one.
void FrontNearTheBase(ClaverieWorld& world) {
  for (int32_t i = 1; i <= world.spec().points; ++i) {
    COMMON_CONCENTRATIONL::CONC(i, 1, 1) = world.radius(i) < 7.1 ? 1.0 : 0.0;
  }
}

ClaverieRunSpec SharpFront() {
  ClaverieRunSpec p;
  p.points = 101;
  p.s = 1e-12;
  p.D = 1e-8;
  p.scanTimes = {200.0, 400.0};
  p.dt0 = 1.0;
  return p;
}

TEST(ScanStepsRecovery, BadStepsAreHalvedAndTheRunGoesOn) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompts(answerer);
  ClaverieWorld world(SharpFront());
  FrontNearTheBase(world);
  world.simulate();
  EXPECT_TRUE(answerer.messages().empty());
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  EXPECT_EQ(OBJECTIVE::RunSimStats(1).HALVINGS.load(), 4);
  EXPECT_EQ(OBJECTIVE::RunSimStats(1).BADSTEPS.load(), 2);
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 400.0);
  for (int32_t i = world.spec().points * 9 / 10; i <= world.spec().points; ++i) EXPECT_GE(world.conc(i), -1e-4);
}

// Records the scans handed to the output.
struct OutputLog {
  std::vector<int32_t> scans;
  std::vector<std::string> modes;
};

class GiveUp : public ::testing::Test {
 protected:
  void SetUp() override {
    writers_.plotUpdate = [this](int32_t scan) { log_.scans.push_back(scan); };
    writers_.multiWavelengthWrite = [this](int32_t, std::string_view mode, int32_t, double, double, double,
                                           const double*, int32_t, int32_t) { log_.modes.emplace_back(mode); };
    FITINFO::SIMULATION = 1;
    CLAVERIEINFO::NTIMESTEPTRIES = 2;
    // A deep hole over the base region that no step, and no smoothing, can fill.
    const int32_t n = world_.spec().points;
    for (int32_t i = n - n / 10; i <= n; ++i) COMMON_CONCENTRATIONL::CONC(i, 1, 1) = -1.0;
  }

  ScopedTable<SimulatedOutputWriters> table_{simulatedOutputWriters()};
  SimulatedOutputWriters& writers_ = simulatedOutputWriters();
  ClaverieWorld world_{[] {
    ClaverieRunSpec p;
    p.points = 41;
    p.scanTimes = {100.0, 200.0};
    p.dt0 = 8.0;
    return p;
  }()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompts_{answerer_};
  OutputLog log_;
};

TEST_F(GiveUp, StopsEveryRunWithTheBoxAndNoFurtherOutput) {
  world_.simulate();
  const ClaverieState& st = ClaverieThreadState();
  EXPECT_EQ(st.NHALVETIMESTEP, 3);
  EXPECT_EQ(st.NBADSTEPS, 1);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  const std::vector<PromptRequest> boxes = answerer_.messages();
  ASSERT_EQ(boxes.size(), 1u);
  const PromptRequest& box = boxes[0];
  EXPECT_EQ(box.caption, "Unable to complete Claverie simulation");
  EXPECT_EQ(box.text, GiveUpText(1, 1, 1.0, 0.0, 0, 8.0, 3, 1, 3));
  EXPECT_EQ(box.text.substr(0, 38), "Run 1 Scan 1. Step dt =    1.00000E+00");
  EXPECT_NE(box.text.find("\n\nOriginal dt  =    8.00000E+00  Halvings = 3  Overall bad steps = 1  Halvings = 3"),
            std::string::npos);
  EXPECT_TRUE(log_.scans.empty());
  EXPECT_TRUE(log_.modes.empty());
}

TEST_F(GiveUp, NegativeContinueGoesOnToEveryScan) {
  CLAVERIEINFO::NEGATIVECONTINUE = 1;
  world_.simulate();
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  EXPECT_EQ(log_.scans, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 200.0);
  EXPECT_GT(OBJECTIVE::RunSimStats(1).HALVINGS.load(), 0);
}

TEST_F(GiveUp, AUsersStopShowsNoBoxAndOutputsNothing) {
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  world_.simulate();
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_TRUE(log_.scans.empty());
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 0.0);
}

TEST(ScanStepsPause, NoStepWhilePausedAndTheRunEndsAfterTheResume) {
  ClaverieRunSpec p;
  p.points = 41;
  p.scanTimes = {50.0};
  ClaverieWorld world(p);
  // While the run thread lives, only its atomic step count and end flag are
  // read: the run's own records are its thread's until the join.
  const int32_t stepsBefore = OBJECTIVE::RunSimStats(1).STEPS.load();
  std::atomic<bool> ended{false};
  OBJECTIVE::SIMPAUSE = 0;
  std::thread run([&world, &ended] {
    world.simulate();
    ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(ended.load());
  EXPECT_EQ(OBJECTIVE::RunSimStats(1).STEPS.load(), stepsBefore) << "no scan is reached while paused";
  OBJECTIVE::SIMPAUSE = -1;
  run.join();
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 50.0);
  EXPECT_GT(OBJECTIVE::RunSimStats(1).STEPS.load(), stepsBefore);
}

}  // namespace
}  // namespace brunvel::testing
