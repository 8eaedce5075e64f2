// The driver of a run simulation: status-line texts, a synthetic-boundary
// start that cannot be loaded, multi-wavelength segments, runs without scans and
// the signal of several wavelengths.
#include "core/claverie/clavsim_serial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/claverie/simulation_output.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/simulated_run_services.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel::testing {
namespace {

std::string Line3() {
  FixedText<1000> line;
  FITSTATUS::FITSTATUSLINEGET(line, 3);
  return std::string(line.view());
}

// One scan at 100 s with steps of 10 s takes ten steps. The time shown is the start of the last
// step, so it reads 90 and not 100.
TEST(ClaverieDriver, StatusLineTellsStartScanAndSteps) {
  ClaverieRunSpec p;
  p.points = 21;
  p.scanTimes = {100.0};
  p.dt0 = 10.0;
  ClaverieWorld world(p);
  world.simulate();
  const std::string line = Line3();
  EXPECT_EQ(line.substr(0, 16), "ClavSim started ");
  // Characters 16 to 40 hold the clock text, which differs from run to run. Only the hyphen after
  // the four-digit year, at 16 + 4 = 20, can be compared.
  EXPECT_EQ(line[20], '-');
  EXPECT_EQ(line.substr(41, 36), "Run 1 Scan 1      100.00 sec  Start ");
  EXPECT_EQ(line.substr(86, 84),
            "     10 t =  9.0000000E+01  dt =  1.0000000E+01  Steps this dt = 10  Retried/s = 0/0");
}

// The scans lie at 10, 20 up to 120 s. Twelve is not a multiple of ten, so its line can only come
// from the rule for the last scan.
TEST(ClaverieDriver, ScanLineOnlyAtEveryTenthAndTheLastScan) {
  ClaverieRunSpec p;
  p.points = 21;
  p.scanTimes.clear();
  for (int32_t s = 1; s <= 12; ++s) p.scanTimes.push_back(10.0 * s);
  p.dt0 = 10.0;
  ClaverieWorld world(p);
  FITSTATUS::FITSTATUSLINE(3, "", false);
  world.simulate();
  EXPECT_EQ(Line3().substr(41, 13), "Run 1 Scan 12");
}

TEST(ClaverieDriver, ASyntheticBoundaryLoadingThatFailsStopsTheEvaluation) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompts(answerer);
  ClaverieWorld world(ClaverieRunSpec{});
  RUNINFO::SBSTART(1) = -1;
  RUNINFO::SBSCAN(1) = -3;
  RUNINFO::SYNBNDYINITPATH(1) = "/nonexistent/concentrations.txt";
  // A negative time that no run reaches: finding it unchanged afterwards shows that the simulation
  // never touched the run's clock.
  CLAVERIEINFO::TRUN(1) = -5.0;
  world.simulate();
  // Reset before the assertions, because a failing ASSERT leaves the test at once and would keep
  // the global at -1.
  RUNINFO::SBSTART(1) = 0;
  const std::vector<PromptRequest> boxes = answerer.messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error 2 opening concentrations file /nonexistent/concentrations.txt");
  EXPECT_EQ(boxes[0].caption, "Error reading synthetic boundary concentrations file");
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), -5.0);
  // A second run of the same evaluation adds no box.
  RUNINFO::SBSTART(1) = -1;
  world.simulate();
  RUNINFO::SBSTART(1) = 0;
  EXPECT_EQ(answerer.messages().size(), 1u);
}

// The Crank-Nicolson step (developer option 11) that cannot take a step ends
// the simulation with one message naming why, and the profile it could not
// advance is not passed off as moved: the run stops where it was.
TEST(ClaverieDriver, ACrankNicolsonStepThatFailsEndsTheSimulationWithAMessage) {
  struct Case {
    const char* name;
    bool twoSpacings;
    double D;
    const char* says;
  };
  // Each case breaks one precondition of the step and leaves the other intact, so the text of the
  // box shows which check spoke.
  for (const Case& c : {Case{"grid of two spacings", true, 1e-6, "needs a grid of one spacing"},
                        Case{"no diffusion", false, 0.0, "needs a positive diffusion coefficient"}}) {
    SCOPED_TRACE(c.name);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompts(answerer);
    ClaverieRunSpec p;
    p.points = 21;
    p.D = c.D;
    ClaverieWorld world(p);
    CLAVERIEINFO::CRANKNICOLSON = 1;
    // Moves the last grid point inward by half a spacing, which makes the last interval h/2 while
    // the others stay h. Only the radii change, so the uneven grid has to be noticed from them.
    if (c.twoSpacings) OBJECTIVE::SIMRADIUS(21, 1, 1) -= 0.5 * CLAVERIEINFO::DR(1, 1);
    world.simulate();
    CLAVERIEINFO::CRANKNICOLSON = 0;
    const std::vector<PromptRequest> boxes = answerer.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  }
  // With a uniform grid and a diffusing species the option simulates as before.
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompts(answerer);
  ClaverieRunSpec p;
  p.points = 21;
  ClaverieWorld world(p);
  CLAVERIEINFO::CRANKNICOLSON = 1;
  world.simulate();
  CLAVERIEINFO::CRANKNICOLSON = 0;
  EXPECT_TRUE(answerer.messages().empty());
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
}

// The coefficients are 1 and 10, 2 and 40, 3 and 90 for the three wavelengths. Their ratio changes
// from column to column, so a column that is merely a multiple of another would fail.
TEST(ClaverieDriver, EveryWavelengthColumnWeighsTheSameProfiles) {
  ClaverieRunSpec p;
  p.points = 31;
  p.species = 2;
  ClaverieWorld world(p);
  COMMON_SPECIES::SED0(2) = 2e-12;
  RUNINFO::NWAVELENGTHS(1) = 3;
  // SIM is indexed by point, wavelength, scan and run, and EXTCOEFF by species, wavelength and
  // run. Both are allocated anew to have room for three wavelengths.
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(31, 3, 1, 1);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(2, 3, 1);
  for (int32_t w = 1; w <= 3; ++w) {
    COMMON_SPECIES::EXTCOEFF(1, w, 1) = w;
    COMMON_SPECIES::EXTCOEFF(2, w, 1) = 10.0 * w * w;
  }
  world.simulate();
  for (int32_t w = 1; w <= 3; ++w) {
    for (int32_t i = 1; i <= 31; ++i) {
      // Exact equality is meant: the signal must add species 1 and then species 2 with the same
      // arithmetic as this expression.
      EXPECT_EQ(SCANDATA::SIM(i, w, 1, 1), w * world.conc(i, 1, 1) + 10.0 * w * w * world.conc(i, 1, 2));
      EXPECT_EQ(COMMON_CONCENTRATIONL::CONC(i, 2, 1), world.conc(i, 1, 2));
    }
  }
}

// The same three scans run twice, first as a fit and then as a simulation that is stopped from
// within its own plot callback at scan 2.
TEST(ClaverieDriver, AStopDuringAScanEndsTheOutputsThereAndAFitHasNone) {
  ScopedTable<SimulatedOutputWriters> table(simulatedOutputWriters());
  ScopedTable<SimulatedRunServices> store(simulatedRunServices());
  std::vector<int32_t> plots;
  int32_t stores = 0;
  // The lambdas in this test capture locals by reference, so they must not stay in the global
  // tables after the test returns.
  simulatedOutputWriters().plotUpdate = [&plots](int32_t scan) {
    plots.push_back(scan);
    if (scan == 2) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  };
  // The comma operator counts the call and then returns an empty text.
  simulatedRunServices().store = [&stores](std::string_view, int32_t, int32_t, double, double, std::string_view, double,
                                           int32_t) { return ++stores, std::string(); };
  ClaverieRunSpec p;
  p.points = 21;
  p.scanTimes = {10.0, 20.0, 30.0};
  ClaverieWorld world(p);
  FITINFO::SIMULATIONWRITESABR = 1;
  world.simulate();  // a fit: nothing is output, every scan is simulated
  EXPECT_TRUE(plots.empty());
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 30.0);
  FITINFO::SIMULATION = 1;
  // The first run left TRUN at 30 s, so the world is loaded again before the second one starts.
  world.load();
  world.simulate();
  EXPECT_EQ(plots, (std::vector<int32_t>{1, 2}));
  // The stop at scan 2 keeps the run from reaching its store step, and the clock stays at 20 s.
  EXPECT_EQ(stores, 0);
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 20.0);
}

// Shares the replaced writer table and the list of mode texts, in call order, between the tests of
// multi-wavelength output.
class MultiWavelengthRun : public ::testing::Test {
 protected:
  ScopedTable<SimulatedOutputWriters> table_{simulatedOutputWriters()};
  std::vector<std::string> modes_;
};

TEST_F(MultiWavelengthRun, EachEntryIsASegmentWhoseSignalIsItsColumn) {
  simulatedOutputWriters().multiWavelengthWrite = [this](int32_t, std::string_view mode, int32_t, double, double,
                                                         double, const double*, int32_t,
                                                         int32_t) { modes_.emplace_back(mode); };
  ClaverieRunSpec p;
  p.points = 201;
  p.scanTimes = {1000.0, 2000.0};
  p.dt0 = 1.0;
  ClaverieWorld world(p);
  FITINFO::SIMULATION = 1;
  RUNINFO::ISMULTIWL(1) = 1;
  // An entry lasts the sum of its two delays: 2, 2, 3 and 10 s. The signal of an entry is taken
  // before its own delays pass, so the last 10 s are never simulated.
  const float delays[4][2] = {{1.0f, 1.0f}, {2.0f, 0.0f}, {0.0f, 3.0f}, {5.0f, 5.0f}};
  RUNINFO::RUNRECORDS.deallocate();
  RUNINFO::RUNRECORDS.allocate(4, 1);
  for (int32_t k = 1; k <= 4; ++k) {
    RUNINFO::RUNRECORDS(k, 1).DELAY0 = delays[k - 1][0];
    RUNINFO::RUNRECORDS(k, 1).DELAY1 = delays[k - 1][1];
  }
  RUNINFO::NWAVELENGTHS(1) = 4;
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(201, 4, 2, 1);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 4, 1);
  COMMON_SPECIES::EXTCOEFF.fill(1.0);
  world.simulate();
  EXPECT_EQ(modes_, (std::vector<std::string>{"INIT", "SCAN", "SCAN", "RUN "}));
  // Scan times are absolute. The 7 s spent after scan 1 count towards the way to 2000 s, so only
  // those after scan 2 show in the final time.
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 2000.0 + 2.0 + 2.0 + 3.0);
  // Column k holds the plateau at the scan time plus the earlier entries' delays.
  const double offsets[4] = {0.0, 2.0, 4.0, 7.0};
  for (int32_t k = 1; k <= 4; ++k) {
    const double t = 2000.0 + offsets[k - 1];
    // Loading and extinction are both 1, so the plateau signal is the radial dilution exp(-2 s
    // omega² t) itself. Point 150 of 201 is taken to lie in the plateau.
    EXPECT_NEAR(SCANDATA::SIM(150, k, 2, 1) / std::exp(-2.0 * p.s * p.omegaSq * t), 1.0, 1e-4) << "column " << k;
  }
  EXPECT_GT(SCANDATA::SIM(150, 1, 2, 1), SCANDATA::SIM(150, 4, 2, 1));
  // The records are global and sized for four entries, so they are released here.
  RUNINFO::RUNRECORDS.deallocate();
}

// With an empty scan list the writer still gets its opening and closing calls, while no scan is
// plotted and the clock stays at zero.
TEST_F(MultiWavelengthRun, ARunWithoutScansStillEndsItsOutput) {
  std::vector<int32_t> plots;
  simulatedOutputWriters().plotUpdate = [&plots](int32_t scan) { plots.push_back(scan); };
  ClaverieRunSpec p;
  p.scanTimes = {};
  ClaverieWorld world(p);
  FITINFO::SIMULATION = 1;
  RUNINFO::ISMULTIWL(1) = 1;
  simulatedOutputWriters().multiWavelengthWrite = [this](int32_t, std::string_view mode, int32_t, double, double,
                                                         double, const double*, int32_t,
                                                         int32_t) { modes_.emplace_back(mode); };
  world.simulate();
  EXPECT_EQ(modes_, (std::vector<std::string>{"INIT", "RUN "}));
  EXPECT_TRUE(plots.empty());
  EXPECT_EQ(CLAVERIEINFO::TRUN(1), 0.0);
}

}  // namespace
}  // namespace brunvel::testing
