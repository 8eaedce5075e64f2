// The Nelder-Mead simplex on standard problems, its insertion order, its
// iteration limit, its stop and its handling of non-finite starting values.
#include "core/fit/simplex_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"
#include "tests/core/fit/minpack_problems.h"

namespace {

using namespace brunvel;

// Runs the simplex minimiser on problems with known minima and on hand-made vertices, and checks
// the result, the vertex order and the status. Vertices, their values and the exit threshold are
// global, so a run must reset that state, fill in the start, let SIMPLEXSTART build the vertices
// and then call SIMPLEXFIT. Minimise does this in order and gathers the outputs and call counts
// here; the odd initial values, such as -5, expose an output that was never written. Tests that
// need a certain table, or a stop in mid-start, call the routines directly.
struct SimplexRun {
  int32_t bestIteration = -5;
  std::vector<double> best;
  double bestValue = -1.0;
  int32_t bestPointCount = -5;
  int32_t status = -5;
  int32_t evaluations = 0;
  int32_t minimumFiles = 0;
};

// Builds the starting simplex around start (rule 1) and minimises f.
SimplexRun Minimise(const std::vector<double>& start, const std::function<double(std::span<const double>)>& f,
                    int32_t maxIterations = 100000, double relStdDevToExit = 1e-12) {
  const auto n = static_cast<int32_t>(start.size());
  brunvel::testing::MinimiserStateReset(n, 0);
  using namespace COMMON_PARAMETERS;
  RELSTDDEVTOEXIT = relStdDevToExit;
  SIMPLEXINITMETHOD = 1;
  for (int32_t i = 1; i <= n; ++i) {
    // PARAMS counts from 1, with parameters in rows and vertices in columns, whereas start counts
    // from 0.
    PARAMS(i, 1) = start[static_cast<size_t>(i - 1)];
    PARAMPERTURBTYPE(i) = 0;
  }
  SIMPLEXSTART();
  SimplexRun run;
  run.best.assign(start.size(), 0.0);
  const ObjectiveFunction objective = [&](int32_t, std::span<const double> x) {
    ++run.evaluations;
    // The objective keeps the global evaluation count itself, so the count is already 1 while the
    // first value is being computed.
    FITINFO::GRAND_TOTAL_COUNT = run.evaluations;
    return f(x);
  };
  // The last argument stands in for the writer of the minimum file and just counts its calls.
  SIMPLEXFIT(1, objective, maxIterations, run.bestIteration, run.best, run.bestValue, run.bestPointCount, run.status,
             [&](std::span<const double>, double) { ++run.minimumFiles; });
  return run;
}

// The sum of squares of a MINPACK problem, plus one so that the relative
// spread of the vertex values measures their closeness to the minimum.
std::function<double(std::span<const double>)> Criterion(const brunvel::testing::LeastSquaresProblem& p) {
  // The problem is captured by value, because the returned function may outlive the argument.
  return [p](std::span<const double> x) {
    std::vector<double> f(static_cast<size_t>(p.m));
    p.residuals(x, f);
    return 1.0 + brunvel::testing::SumOfSquares(f);
  };
}

TEST(SimplexFit, StandardProblemsConverge) {
  for (const auto& p : {brunvel::testing::Rosenbrock(), brunvel::testing::PowellSingular(),
                        brunvel::testing::FreudensteinRoth()}) {
    SCOPED_TRACE(p.name);
    const SimplexRun run = Minimise(p.start, Criterion(p));
    EXPECT_EQ(run.status, 1);
    // Freudenstein-Roth may end in its local or its global minimum (0).
    const double published = p.minimumSumOfSquares;
    // Criterion adds 1, so a sum of squares of 0 appears as a best value of 1.
    const bool atGlobal = std::fabs(run.bestValue - 1.0) < 1e-6;
    // For a published minimum of 0 the second tolerance is 0 and a strict comparison with it
    // cannot hold, so such a problem has to pass through atGlobal.
    EXPECT_TRUE(atGlobal || std::fabs(run.bestValue - 1.0 - published) < 1e-6 * published) << run.bestValue;
    // Column 1 of the table holds the best vertex, and the outputs must agree with it exactly.
    EXPECT_EQ(run.bestValue, COMMON_PARAMETERS::FUNCVALUE(1));
    EXPECT_EQ(run.bestIteration, COMMON_PARAMETERS::ITER(1));
    EXPECT_GE(run.minimumFiles, 1);
  }
}

TEST(SimplexFit, ConvexQuadraticsInTwoToTenDimensions) {
  for (int32_t n = 2; n <= 10; ++n) {
    SCOPED_TRACE(n);
    std::vector<double> start(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) start[static_cast<size_t>(i)] = 1.0 + 0.5 * i;
    // 1 + sum (i + 1) (x_i - c_i)^2 with c_i = i / 10, minimum 1 at c.
    const auto quadratic = [](std::span<const double> x) {
      double s = 1.0;
      for (size_t i = 0; i < x.size(); ++i) s += (i + 1.0) * (x[i] - 0.1 * i) * (x[i] - 0.1 * i);
      return s;
    };
    const SimplexRun run = Minimise(start, quadratic, 200000, 1e-10);
    EXPECT_EQ(run.status, 1);
    EXPECT_NEAR(run.bestValue, 1.0, 1e-6);
    // The weights are at least 1, so a value within 1e-6 of the minimum already puts each
    // coordinate within 1e-3 of its centre; 1e-2 is a loose check.
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(run.best[static_cast<size_t>(i)], 0.1 * i, 1e-2);
  }
}

TEST(SimplexFit, NoIterationsAllowedGivesStatusTwoAfterTheStart) {
  for (int32_t limit : {0, -3}) {
    const SimplexRun run = Minimise({1.0, 2.0}, Criterion(brunvel::testing::Rosenbrock()), limit);
    EXPECT_EQ(run.status, 2);
    // Two parameters need three vertices, and these are evaluated even when the limit is 0 or
    // negative.
    EXPECT_EQ(run.evaluations, 3);
    EXPECT_EQ(FITPROGRESS::FitIterationCounter.load(), 0);
  }
}

TEST(SimplexFit, ConvergenceInTheLastAllowedIterationIsStatusTwo) {
  const auto flat = [](std::span<const double>) { return 4.0; };  // converges in iteration 1
  // Equal values converge in iteration 1. With a limit of 1 that iteration is also the last
  // allowed one, and the limit decides the status; a limit of 2 leaves room, so the convergence is
  // reported as 1.
  EXPECT_EQ(Minimise({1.0, 2.0}, flat, 1).status, 2);
  EXPECT_EQ(Minimise({1.0, 2.0}, flat, 2).status, 1);
  const auto zero = [](std::span<const double>) { return 0.0; };  // mean 0: relative deviation 0
  // Dividing a spread of 0 by a mean of 0 would give NaN, which passes no threshold, and the run
  // would use up its 5 iterations.
  EXPECT_EQ(Minimise({1.0, 2.0}, zero, 5).status, 1);
}

TEST(SimplexFit, StopDuringTheStartLeavesStatusAlone) {
  brunvel::testing::MinimiserStateReset(2, 0);
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = 1;
  SIMPLEXSTART();
  // Status starts at 9 as a marker, to show that a stopped start does not write it.
  int32_t calls = 0, iteration = 0, count = 0, status = 9;
  double value = -1.0;
  std::vector<double> best(2, 0.0);
  SIMPLEXFIT(1, [&](int32_t, std::span<const double>) {
               // The stop is raised inside the second evaluation, so that evaluation still returns
               // 5.0 but its vertex is not inserted.
               if (++calls == 2) COMMON_UNCLASSIFIED::STOPWANTED = 1;
               return 5.0;
             },
             100, iteration, best, value, count, status);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(value, 5.0);  // the first vertex, inserted before the stop
  // 1e38 marks the places in the value table that no evaluated vertex has filled.
  EXPECT_EQ(COMMON_PARAMETERS::FUNCVALUE(2), 1e38);
  EXPECT_EQ(COMMON_PARAMETERS::FUNCVALUE(3), 1e38);
  // The flag is global and would otherwise stay raised after this test.
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

TEST(SimplexFit, EveryStartingVertexIsEvaluatedOnceAndNonFiniteRanksWorst) {
  brunvel::testing::MinimiserStateReset(2, 0);
  using namespace COMMON_PARAMETERS;
  // Vertex 3 (the start) is not a number, vertex 2 infinite.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first coordinates 1, 2 and 3 serve as labels, from which the order of evaluation and the
  // final ranking can be read.
  const double vertices[2][3] = {{1.0, 2.0, 3.0}, {0.0, 0.0, 0.0}};
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) PARAMS(r, c) = vertices[r - 1][c - 1];
  std::vector<double> seen;
  int32_t iteration = 0, count = 0, status = 0;
  double value = -1.0;
  std::vector<double> best(2, 0.0);
  SIMPLEXFIT(1, [&](int32_t, std::span<const double> x) {
               seen.push_back(x[0]);
               if (x[0] == 3.0) return nan;
               if (x[0] == 2.0) return std::numeric_limits<double>::infinity();
               return 4.0;
             },
             0, iteration, best, value, count, status);
  // The start is evaluated from the last column to the first. NaN goes in first, infinity lines up
  // behind it, and the finite 4.0 then moves ahead of both.
  EXPECT_EQ(seen, (std::vector<double>{3.0, 2.0, 1.0}));
  EXPECT_EQ(PARAMS(1, 1), 1.0);
  EXPECT_EQ(FUNCVALUE(1), 4.0);
  EXPECT_EQ(PARAMS(1, 2), 3.0);  // the older non-finite vertex stays ahead
  // The NaN is stored as it came, not replaced by a large number.
  EXPECT_TRUE(std::isnan(FUNCVALUE(2)));
  EXPECT_EQ(PARAMS(1, 3), 2.0);
  EXPECT_EQ(value, 4.0);
  EXPECT_EQ(best[0], 1.0);
}

TEST(SimplexFit, InsertionKeepsOlderTiesAheadAndReportsANewBest) {
  brunvel::testing::MinimiserStateReset(2, 0);
  using namespace COMMON_PARAMETERS;
  const double values[3] = {1.0, 2.0, 3.0};
  for (int c = 1; c <= 3; ++c) {
    PARAMS(1, c) = c;
    PARAMS(2, c) = -c;
    FUNCVALUE(c) = values[c - 1];
    ITER(c) = 0;
  }
  FITPROGRESS::FitIterationCounter = 7;
  int32_t iteration = 0, count = 0, files = 0;
  double value = -1.0;
  std::vector<double> best(2, 0.0);
  // The bundle refers to the local variables, so an insertion of a new best shows up in value and
  // iteration directly.
  const SimplexBest out{iteration, best, value, count};
  const BestPointWriter writer = [&](std::span<const double>, double) { ++files; };
  const std::vector<double> p{9.0, 9.0};
  // The table keeps three vertices, so placing the new one third drops the old value 3.0.
  EXPECT_EQ(SIMPLEXINSERT(p, 2.0, 3, out, writer), 3);  // tie with vertex 2: behind it
  EXPECT_EQ(FUNCVALUE(2), 2.0);
  EXPECT_EQ(PARAMS(1, 2), 2.0);
  EXPECT_EQ(PARAMS(1, 3), 9.0);
  EXPECT_EQ(files, 0);
  EXPECT_EQ(SIMPLEXINSERT(p, 0.5, 3, out, writer), 1);
  EXPECT_EQ(files, 1);
  EXPECT_EQ(value, 0.5);
  // The iteration recorded with a new best is the one in the global counter, set to 7 above.
  EXPECT_EQ(iteration, 7);
  EXPECT_EQ(ITER(1), 7);
  EXPECT_EQ(PARAMS(1, 2), 1.0);  // the old best moved down
  FITINFO::SIMULATION = 1;
  EXPECT_EQ(SIMPLEXINSERT(p, 0.25, 3, out, writer), 1);
  EXPECT_EQ(files, 1);  // no minimum file in a simulation
  EXPECT_EQ(value, 0.25);
  FITINFO::SIMULATION = 0;
  FITPROGRESS::FitIterationCounter = 0;
}

TEST(SimplexFit, NoParametersConvergesAtTheStart) {
  // An empty start makes a simplex of a single vertex, whose values have no spread.
  const SimplexRun run = Minimise({}, [](std::span<const double>) { return 3.0; });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FITPROGRESS::FitIterationCounter.load(), 1);  // one iteration: all values equal
  EXPECT_EQ(run.bestValue, 3.0);
}

TEST(SimplexFit, ASimulationsStatusLineSaysItSimulates) {
  // A simulation has no parameters and so no iterations: its one evaluation is the run.
  brunvel::testing::MinimiserStateReset(0, 0);
  FITINFO::SIMULATION = 1;
  SIMPLEXSTART();
  FixedText<1000> line;
  const ObjectiveFunction simulate = [&line](int32_t, std::span<const double>) {
    FITSTATUS::FITSTATUSLINEGET(line, 2);  // what the user reads while the run is simulated
    return 3.0;
  };
  int32_t iteration = 0, count = 0, status = 0;
  double value = 0.0;
  std::vector<double> best;
  // The writer can be left empty because an insertion does not call it while SIMULATION is 1.
  SIMPLEXFIT(1, simulate, 0, iteration, best, value, count, status, nullptr);
  FITINFO::SIMULATION = 0;
  EXPECT_EQ(line.trimmed(), "Simulating");
}

}  // namespace

namespace {

TEST(SimplexFit, StatusLineShowsTheIterationAndTheRelativeDeviation) {
  FITINFO::FITTYPE = 2;
  COMMON_PARAMETERS::RELSTDDEVTOEXIT = 1e-9;
  // Three iterations are too few to reach 1e-9, so the run ends at its limit and the line shows
  // iteration 3.
  const SimplexRun run = Minimise({0.0}, [](std::span<const double> x) { return 2.0 + x[0] * x[0]; }, 3, 1e-9);
  EXPECT_EQ(run.status, 2);
  FixedText<1000> line;
  FITSTATUS::FITSTATUSLINEGET(line, 2);
  const std::string gap(20, ' ');
  const std::string head = "Simplex iteration    3" + gap + "Fitting original input" + gap + "Rel sum abs dev =";
  EXPECT_EQ(line.str().substr(0, head.size()), head);
  // The 16 characters skipped hold the deviation reached, which depends on the path of the
  // simplex; the threshold after it is fixed.
  EXPECT_EQ(line.str().substr(head.size() + 16, 28), "  To exit =    1.0000000E-09");
  FITINFO::FITTYPE = 0;
}

}  // namespace
