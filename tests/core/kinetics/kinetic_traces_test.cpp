// The kinetics' trace records in the ODE detail file and the progress text
// of every 10000th step.
#include "core/kinetics/kinetic_traces.h"

#include <omp.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/data/records/fit_status.h"
#include "core/data/services/unit_table.h"
#include "core/ode/ode_trace.h"
#include "tests/core/kinetics/kinetic_models.h"
#include "tests/support/file_text.h"

using brunvel::testing::FileLines;

namespace {

using namespace KINETICSTEPMODULE;
using namespace kinetic_test;

// Matches only at the start of a line. The serial and parallel steps both write lines beginning
// "KineticGroup2: ", so the caller's head must run on to "t=" or "thread=" to tell them apart.
int Count(const std::vector<std::string>& lines, const std::string& head) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(head, 0) == 0 ? 1 : 0;
  return n;
}

// Model 0 offers no closed form, so a step with method 2 has to integrate, and only integration
// leaves per-point records to count.
void FivePoints() {
  IsomerModel(0.8, 0.3);
  Controls(1e-8);
  OneGroup(0);
  for (int32_t i = 1; i <= 5; ++i) {
    SetMolar(i, 1, 1e-6 * i);
    SetMolar(i, 2, 1e-6);
  }
}

TEST(KineticTraces, SerialAndParallelRecordsAndTheirClosingTables) {
  const std::string path = ::testing::TempDir() + "kinetics_trace_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(ODE_INTEGRATORS::kOdeDetailUnit, path, "ODE integrator details"), 0);
  // The switch is global, so it is on only around the two steps and goes back to 0 before the unit
  // closes; otherwise later tests would trace too.
  ODE_INTEGRATORS::ODEDEBUG = 1;
  FivePoints();
  int32_t flag = 0;
  double ratio = 0.0;
  KINETICSTEP(1, 2.0, Conc(), Totals(), 5, Methods(2, 1), 250, flag, ratio);
  omp_set_num_threads(2);
  // Continues from the concentrations the serial step left. That is harmless here because only
  // record counts and table layout are checked, not values.
  KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(1, 2.0, Conc(), Totals(), 5, Methods(2, 1), 250, flag, ratio);
  ODE_INTEGRATORS::ODEDEBUG = 0;
  UNITTABLE::UNIT_CLOSE(ODE_INTEGRATORS::kOdeDetailUnit);

  const std::vector<std::string> lines = FileLines(path);
  EXPECT_EQ(Count(lines, "KineticGroup: t="), 5);
  EXPECT_EQ(Count(lines, "KineticGroup2: t="), 5);
  EXPECT_EQ(Count(lines, "KineticGroup1: thread="), 5);
  EXPECT_EQ(Count(lines, "KineticGroup2: thread="), 5);
  EXPECT_EQ(Count(lines, "KineticGroup3: thread="), 5);
  EXPECT_EQ(Count(lines, "KineticGroup complete: "), 2);
  // Each closing table: a doubled header, the pairs (1, 3) and (2, 4), then point 5.
  const std::string half = "iRadius          c(1)                     c(2)              ";
  int tables = 0;
  // The bound keeps lines[k + 4], the last row of a table, inside the file.
  for (size_t k = 0; k + 4 < lines.size(); ++k) {
    if (lines[k].rfind("KineticGroup complete: ", 0) != 0) continue;
    ++tables;
    EXPECT_EQ(lines[k + 1], half + half);
    EXPECT_EQ(lines[k + 2].substr(0, 5), "    1");
    // The second point of a row starts at offset 5 + 46 + 3 = 54. Five points give two full rows,
    // each pairing i with i + 2.
    EXPECT_EQ(lines[k + 2].substr(5 + 46 + 3, 5), "    3");
    EXPECT_EQ(lines[k + 3].substr(0, 5), "    2");
    // The odd fifth point sits in the left half of the serial table, but in the right half of the
    // parallel one, whose left half stays blank.
    const bool parallel = lines[k].find("thread=") != std::string::npos;
    EXPECT_EQ(lines[k + 4].substr(0, 5), parallel ? "     " : "    5") << lines[k];
    if (parallel) {
      EXPECT_EQ(lines[k + 4].substr(5 + 46 + 3, 5), "    5");
    }
  }
  EXPECT_EQ(tables, 2);
}

TEST(KineticTraces, EveryTenThousandthStepPostsItsProgress) {
  FivePoints();
  // Each step adds one to the counter: the first call makes it 9999 and must leave the line alone,
  // the second makes it 10000 and posts.
  KINSTEPCALLS.store(9998);
  int32_t flag = 0;
  double ratio = 0.0;
  FITSTATUS::FITSTATUSLINE(4, "before", false);
  KINETICSTEP(1, 2.5, Conc(), Totals(), 1, Methods(2, 1), 250, flag, ratio);
  brunvel::FixedText<1000> line;
  FITSTATUS::FITSTATUSLINEGET(line, 4);
  EXPECT_EQ(line.trimmed(), "before");
  KINETICSTEP(1, 2.5, Conc(), Totals(), 1, Methods(2, 1), 250, flag, ratio);
  FITSTATUS::FITSTATUSLINEGET(line, 4);
  EXPECT_EQ(line.trimmed().substr(0, 44), "ODEInt       10000: step= 0.250000E+01 steps");
  // The parallel step advances the same counter, so this one call reaches 20000. Its step size is
  // formatted differently from the serial text.
  KINSTEPCALLS.store(19999);
  KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(1, 2.5, Conc(), Totals(), 1, Methods(2, 1), 250, flag, ratio);
  FITSTATUS::FITSTATUSLINEGET(line, 4);
  EXPECT_EQ(line.trimmed().substr(0, 44), "ODEInt       20000: step=  2.50000     steps");
}

}  // namespace
