// The external Lamm solver branch: the solver's profiles become the run's
// signals and outputs, a user stop and an error are shown with their texts
// and leave no output, and with no solver registered the branch says so.
#include "core/claverie/lamm_solve_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/claverie/lamm_solver_interface.h"
#include "core/claverie/simulation_output.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel::testing {
namespace {

using CLAVSIM_SUBS::LammSolve;
using CLAVSIM_SUBS::LammSolveEntry;

// Drives LAMMSOLVERUN with a lambda in place of the external solver. The branch hands the solver
// its grid, times, species and buffers; on status 0 the profiles are weighted into SIM and the
// writer is called, while any other status ends in a message box. The fixture records the writer's
// calls as mode plus scan number and the boxes in answerer_. The solver entry is global, so a test
// sets it before Run() and the destructor puts the former one back.
class LammBranch : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration: the world comes first, and answerer_
  // exists before prompts_ takes it.
  LammBranch() : writers_(simulatedOutputWriters()), prompts_(answerer_), kept_(LammSolve()) {
    RUNINFO::ISMULTIWL(1) = 1;
    simulatedOutputWriters().multiWavelengthWrite = [this](int32_t, std::string_view mode, int32_t scan, double,
                                                           double, double, const double*, int32_t, int32_t) {
      outputs_.push_back(std::string(mode) + std::to_string(scan));
    };
    COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 1.5;
    COMMON_SPECIES::EXTCOEFF(2, 1, 1) = 0.5;
    // A value that no weighted sum here can give, so an untouched signal can be recognised.
    SCANDATA::SIM.fill(-7.0);
  }
  // Runs before the members are destroyed, so the solver entry and the global flags are restored
  // while the world still exists.
  ~LammBranch() override {
    LammSolve() = kept_;
    RUNINFO::ISMULTIWL(1) = 0;
    FITINFO::SIMULATION = 0;
  }
  void Run() {
    CLAVSIM_SUBS::LAMMSOLVERUN(20.0, RUNINFO::OMEGASQ(1), RUNINFO::RPM(1), RUNINFO::NSCANS(1),
                               &COMMON_UNCLASSIFIED::SCANTIME(1, 1), 1);
  }
  // Gives a different value for each point, species and scan of this small world, for example
  // 3.221 for point 21, species 2, scan 3. A mix-up of indices therefore shows in the signal.
  static double Profile(int32_t i, int32_t k, int32_t j) { return 1e-3 * i + 0.1 * k + j; }

  ClaverieWorld world_{[] {
    ClaverieRunSpec p;
    p.points = 21;
    p.species = 2;
    p.scanTimes = {100.0, 200.0, 300.0};
    return p;
  }()};
  ScopedTable<SimulatedOutputWriters> writers_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompts_;
  LammSolveEntry kept_;
  std::vector<std::string> outputs_;
};

TEST_F(LammBranch, ProfilesBecomeTheSignalAndTheOutputs) {
  // Start values that the solver call must overwrite, so a solver that is never called fails the
  // checks below.
  double marker = 0.0, firstRadius = 0.0, start = -1.0;
  int32_t counts[3] = {};
  LammSolve() = [&](const CLAVSIM_SUBS::LAMMGRIDTYPE* grid, const CLAVSIM_SUBS::LAMMTIMESTYPE* times,
                    const CLAVSIM_SUBS::LAMMKINETICSTYPE*, const CLAVSIM_SUBS::LAMMSPECIESTYPE* species,
                    const CLAVSIM_SUBS::LAMMRUNTYPE*, double* const* radii, double* const* conc, char*, int32_t) {
    counts[0] = grid->NRADII;
    counts[1] = species->NSPECIES;
    counts[2] = times->NSCANS;
    start = times->STARTTIME;
    // Read before the profiles are written, to see what the branch had put into the buffer
    // beforehand.
    marker = (*conc)[0];
    firstRadius = (*radii)[0];
    // In the flat buffer the point runs fastest, then the species, then the scan. With 21 points
    // and 2 species, scan 2 of species 1 starts at offset (1 * 2 + 0) * 21 = 42.
    for (int32_t j = 1; j <= times->NSCANS; ++j)
      for (int32_t k = 1; k <= species->NSPECIES; ++k)
        for (int32_t i = 1; i <= grid->NRADII; ++i)
          (*conc)[((j - 1) * species->NSPECIES + (k - 1)) * grid->NRADII + (i - 1)] = Profile(i, k, j);
    return 0;
  };
  Run();  // a fit: the signals and the INIT output only
  EXPECT_EQ(marker, 1100110011.0);
  EXPECT_EQ(firstRadius, world_.radius(1));
  EXPECT_EQ(counts[0], 21);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 3);
  EXPECT_EQ(start, 0.0);
  // For the first point and scan this is 1.5 * 1.101 + 0.5 * 1.201 = 2.252.
  for (int32_t j = 1; j <= 3; ++j)
    for (int32_t i = 1; i <= 21; ++i)
      EXPECT_DOUBLE_EQ(SCANDATA::SIM(i, 1, j, 1), 1.5 * Profile(i, 1, j) + 0.5 * Profile(i, 2, j));
  EXPECT_EQ(outputs_, (std::vector<std::string>{"INIT0"}));
  FITINFO::SIMULATION = 1;
  outputs_.clear();
  Run();
  // The closing call carries the number of scans plus one, so three scans end with 4.
  EXPECT_EQ(outputs_, (std::vector<std::string>{"INIT0", "SCAN1", "SCAN2", "SCAN3", "RUN 4"}));
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(LammBranch, StopAndErrorAreShownAndLeaveNoOutput) {
  struct Case {
    int32_t status;
    std::string message;  // with its NUL unless empty
    std::string caption, text;
  };
  // Status -99 is a stop by the user and has a text of its own; other nonzero values are errors
  // whose number appears in the box. Without a message the middle line stays empty.
  const Case cases[] = {
      {-99, "", "LammSolve terminated by user",
       "The solution of PDE was stopped at your request. If this is a simulation, no output files will be written."},
      {7, "grid too coarse", "LammSolve error",
       "Solution of PDE failed with error 7.\ngrid too coarse\nIf this is a simulation, no output files will be "
       "written."},
      {-3, "", "LammSolve error",
       "Solution of PDE failed with error -3.\n\nIf this is a simulation, no output files will be written."},
  };
  FITINFO::SIMULATION = 1;
  for (const Case& c : cases) {
    LammSolve() = [&c](const CLAVSIM_SUBS::LAMMGRIDTYPE*, const CLAVSIM_SUBS::LAMMTIMESTYPE*,
                       const CLAVSIM_SUBS::LAMMKINETICSTYPE*, const CLAVSIM_SUBS::LAMMSPECIESTYPE*,
                       const CLAVSIM_SUBS::LAMMRUNTYPE*, double* const*, double* const*, char* message,
                       int32_t length) {
      // An empty case fills the buffer without a NUL: no message is taken.
      if (c.message.empty()) {
        std::memset(message, 'x', static_cast<size_t>(length));
      } else {
        // The extra byte copies the terminating NUL, which marks the message as valid.
        std::memcpy(message, c.message.c_str(), c.message.size() + 1);
      }
      return c.status;
    };
    Run();
    ASSERT_FALSE(answerer_.messages().empty());
    // The answerer keeps the boxes of earlier cases, so the last one belongs to this case.
    EXPECT_EQ(answerer_.messages().back().caption, c.caption);
    EXPECT_EQ(answerer_.messages().back().text, c.text);
  }
  // Not even the INIT call is made, which means the branch opens its output only after the solver
  // has succeeded.
  EXPECT_TRUE(outputs_.empty());
  EXPECT_EQ(SCANDATA::SIM(1, 1, 1, 1), -7.0);
  // A stop reported by the solver is shown to the user but does not raise the global stop flag.
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
}

// Relies on LammSolve() being empty at this point, since the test sets no solver. The branch
// reports that as status 1 with a message of its own.
TEST_F(LammBranch, WithoutARegisteredSolverTheBranchSaysSo) {
  Run();
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].caption, "LammSolve error");
  EXPECT_EQ(answerer_.messages()[0].text,
            "Solution of PDE failed with error 1.\nNo external Lamm solver is available\nIf this is a simulation, no "
            "output files will be written.");
  EXPECT_TRUE(outputs_.empty());
}

}  // namespace
}  // namespace brunvel::testing
