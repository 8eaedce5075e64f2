// The fit runner driven by scripted minimisers: how many runs a fit gets,
// which run is kept, the early stop by relative change, the minimiser swap of
// developer option 21, stops and allocation failures.
#include "core/fit/fit_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_status.h"
#include "tests/core/fit/minpack_problems.h"

namespace {

using namespace brunvel;
using namespace FITRUNNER;

// One scripted run: the criterion it ends with; its end point is the start
// plus one in every coordinate, and it marks the parameter records with its
// criterion so that the kept records can be told apart.
struct Script {
  // Both minimisers draw from this one list in the order the runs happen, so a swap of minimiser
  // simply goes on with the next criterion.
  explicit Script(std::vector<double> scripted) : criteria(std::move(scripted)) {}
  std::vector<double> criteria;
  std::vector<int32_t> methods;               // 1 simplex, 2 Levenberg-Marquardt, per run
  std::vector<std::vector<double>> starts;    // start point of each run
  std::vector<std::pair<int32_t, int32_t>> setUps;  // (fit, method) of each set-up
  size_t stopAfter = 0;                       // runs after which STOPWANTED is set (0: never)
  int32_t lmInfo = 1;

  // The method is recorded first because the length of that list picks the criterion: the first
  // run reads entry 0. A run beyond the script makes at() throw, so an unexpected extra run fails
  // the test. The stop flag is raised inside the run, which still returns its criterion.
  double Next(int32_t method, std::span<const double> start) {
    methods.push_back(method);
    starts.emplace_back(start.begin(), start.end());
    const double criterion = criteria.at(methods.size() - 1);
    COMMON_PARAMETERS::PARAMTABLE(1).VALUE = criterion;
    if (stopAfter != 0 && methods.size() == stopAfter) COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return criterion;
  }

  // The callbacks hold a pointer to this Script, so it must outlive the table returned.
  FitMinimisers Minimisers() {
    FitMinimisers m;
    m.levenbergMarquardt = [this](double& criterion, int32_t& bestEvaluation, int32_t& iterations) {
      const int32_t n = COMMON_PARAMETERS::NPARAMS;
      std::span<double> x{MINIMISERS::STARTPOINT.data(), static_cast<size_t>(n)};
      criterion = Next(2, x);
      // x is a view of STARTPOINT, so the end point overwrites the start in place. Next has
      // already copied the start by then.
      for (double& v : x) v += 1.0;
      // Run 1 reports 100, run 2 reports 200 and so on, which lets a test tell from BESTEVALUATION
      // which run was kept.
      bestEvaluation = static_cast<int32_t>(100 * methods.size());
      iterations = 10;
      MINIMISERS::LMINFO = lmInfo;
    };
    m.simplex = [this](int32_t, std::span<double> end, double& criterion, int32_t& bestEvaluation,
                       int32_t& iterations) {
      const int32_t n = COMMON_PARAMETERS::NPARAMS;
      std::vector<double> start;  // the start is the last vertex
      for (int32_t k = 1; k <= n; ++k) start.push_back(COMMON_PARAMETERS::PARAMS(k, n + 1));
      criterion = Next(1, start);
      for (size_t k = 0; k < end.size(); ++k) end[k] = start[k] + 1.0;
      bestEvaluation = static_cast<int32_t>(100 * methods.size());
      iterations = 7;
    };
    m.setUp = [this](int32_t fit, int32_t method) {
      setUps.emplace_back(fit, method);
      return 0;
    };
    return m;
  }
};

struct Settings {
  // The tests fill these by position: {1, 1, 2, 0, 1} is the simplex with at least 1 and at most 2
  // refits, none for later fits, and the swap switched on.
  int32_t method = 1, perturbMin = 0, perturbMax = 0, perturbAll = 0, swapOption = 0, simulation = 0;
  double fraction = 0.01;
};

// Puts the global records into a known state for a fit of two parameters starting at (1, 2). It
// must run before each fit, since FITTERRUN changes the best values and the start.
void Prepare(const Settings& s) {
  brunvel::testing::MinimiserStateReset(2, 0);
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = 0;  // n + 1 copies of the start
  // The start is written twice because the simplex reads it from PARAMS and Levenberg-Marquardt
  // from STARTPOINT.
  COMMON_PARAMETERS::PARAMS(1, 1) = 1.0;
  COMMON_PARAMETERS::PARAMS(2, 1) = 2.0;
  MINIMISERS::STARTPOINT(1) = 1.0;
  MINIMISERS::STARTPOINT(2) = 2.0;
  FITINFO::SIMULATION = s.simulation;
  FITINFO::FITMETHOD = s.method;
  FITINFO::DEVELOPEROPTIONS(21) = s.swapOption;
  FITINFO::DEVELOPEROPTIONS(28) = 1;
  FITINFO::DEVELOPERPARAMS(2) = 12.0;
  FITINFO::DEVELOPERPARAMS(3) = 34.0;
  DATAXFERCONTROL::XF_PERTURBMIN = s.perturbMin;
  DATAXFERCONTROL::XF_PERTURBMAX = s.perturbMax;
  DATAXFERCONTROL::XF_PERTURBFRACTCHG = s.fraction;
  DATAXFERCONTROL::XF_PERTURBALL = s.perturbAll;
  // Larger than any scripted criterion, so the first completed run becomes the best. The -7 is no
  // possible pass number and stays only when no run was kept.
  BESTCRITERION = 1e40;
  BESTPERTURBATION = -7;
  // Needs column 1 of PARAMS, so it comes after the start is set. A simulation needs it too,
  // whatever its method, because it runs through the simplex.
  if (s.method == 1 || s.simulation) SIMPLEXSTART();
}

struct Outcome {
  int32_t result, iterations, perturbations;
};

Outcome RunFit(Script& script, int32_t fit = 1) {
  // Iterations start at 5 to show that FITTERRUN adds to the caller's count, and perturbations at
  // -1 to show that it is overwritten.
  Outcome o{0, 5, -1};
  o.result = FITTERRUN(fit, o.iterations, o.perturbations, script.Minimisers());
  return o;
}

TEST(FitRunner, RunsRefitsAndKeepsTheBest) {
  struct Case {
    const char* what;
    Settings settings;
    int32_t fit;
    std::vector<double> criteria;
    size_t runs;
    int32_t perturbations, bestPass;
    double best;
  };
  // With a fraction of 0.01, the second case goes from 10 to 5, a change of 50 %, and continues; 5
  // to 4.99 is 0.2 %, so it stops and the 1.0 is never used. In the fifth case refit 1 is worse
  // but the minimum of 2 is not reached, so refit 2 still runs.
  const Case cases[] = {
      {"no refits by default", {}, 1, {10.0}, 1, 0, 0, 10.0},
      {"stops at the first refit improving by less than the fraction", {1, 1, 3}, 1, {10.0, 5.0, 4.99, 1.0}, 3, 3, 2,
       4.99},
      {"a worse refit always stops once the minimum is done", {1, 1, 3}, 1, {10.0, 12.0, 1.0}, 2, 3, 0, 10.0},
      {"at most perturbMax refits", {1, 1, 3}, 1, {10.0, 5.0, 2.0, 1.0, 0.1}, 4, 3, 3, 1.0},
      {"refits go on until perturbMin is reached", {1, 2, 3}, 1, {10.0, 12.0, 11.0, 1.0}, 3, 3, 0, 10.0},
      {"a later fit without perturbAll has no refits", {1, 1, 3}, 2, {10.0}, 1, 0, 0, 10.0},
      {"a later fit with perturbAll has them", {1, 1, 3, 1}, 2, {10.0, 5.0, 4.999}, 3, 3, 2, 4.999},
      {"a simulation runs the simplex once", {2, 1, 3, 0, 0, 1}, 1, {10.0}, 1, 0, 0, 10.0},
      {"a best criterion of 0 gives no relative change", {1, 1, 3}, 1, {0.0, 0.0}, 2, 3, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(c.settings);
    Script script(c.criteria);
    const Outcome o = RunFit(script, c.fit);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(script.methods.size(), c.runs);
    // This is the number of refits allowed, not the number done: a fit that stops after one refit
    // still reports 3.
    EXPECT_EQ(o.perturbations, c.perturbations);
    EXPECT_EQ(BESTPERTURBATION, c.bestPass);
    EXPECT_EQ(BESTCRITERION, c.best);
    EXPECT_EQ(BESTEVALUATION, 100 * (c.bestPass + 1));
    // Each simplex run adds 7 to the initial 5, so three runs give 26.
    EXPECT_EQ(o.iterations, 5 + 7 * static_cast<int32_t>(c.runs));
    // The records hold the best run's values whatever ran last.
    EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(1).VALUE, c.best);
    if (c.settings.simulation) {
      EXPECT_EQ(script.methods, std::vector<int32_t>{1});
    }
  }
}

TEST(FitRunner, ARefitPerturbsTheEndOfThePreviousRun) {
  // Minimum and maximum are both 2, so both refits run although neither improves on 10.
  Prepare({2, 2, 2});
  Script script({10.0, 12.0, 11.0});
  RunFit(script);
  ASSERT_EQ(script.starts.size(), 3u);
  EXPECT_EQ(script.methods, (std::vector<int32_t>{2, 2, 2}));
  // Refit 2 starts from refit 1's end (worse than the best), changed by a
  // relative 0.2 to 0.9 in every coordinate.
  const std::vector<double> previousEnd{script.starts[1][0] + 1.0, script.starts[1][1] + 1.0};
  for (size_t k = 0; k < 2; ++k) {
    const double change = std::abs(script.starts[2][k] / previousEnd[k] - 1.0);
    EXPECT_GE(change, 0.2 - 1e-6);
    EXPECT_LE(change, 0.9 + 1e-6);
  }
  // The best stays the first run's end.
  EXPECT_EQ(BESTPARAMS(1), 2.0);
  EXPECT_EQ(BESTPARAMS(2), 3.0);
}

TEST(FitRunner, OptionTwentyOneSwapsTheMinimiserAfterTheFirstPass) {
  // The simplex run with 5.0 is pass -1 and the swapped run with 9.0 is pass 0. Refit 1 improves
  // 9.0 to 8.95, about 0.6 % and below the fraction of 1 %, so the second allowed refit is not
  // made.
  Prepare({1, 1, 2, 0, 1});
  Script script({5.0, 9.0, 8.95});
  const Outcome o = RunFit(script);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(script.methods, (std::vector<int32_t>{1, 2, 2}));
  // The set-up callback is used once, for the minimiser swapped in; neither the first pass nor the
  // refit calls it.
  EXPECT_EQ(script.setUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  // Pass 0 is kept although worse than pass -1; refit 1 then stops the fit.
  EXPECT_EQ(BESTPERTURBATION, 1);
  EXPECT_EQ(BESTCRITERION, 8.95);
}

TEST(FitRunner, AFitEndedByItsLimitSaysSo) {
  struct Case {
    int32_t lmInfo;
    bool atLimit;
  };
  // In MINPACK's codes 5 means that the evaluation limit was reached and 2 that the parameters
  // converged.
  for (const Case& c : {Case{5, true}, Case{2, false}}) {
    SCOPED_TRACE(c.lmInfo);
    Prepare({2});
    COMMON_UNCLASSIFIED::MAXITERATIONS = 200;
    // Emptied first, so that text left by an earlier test cannot pass for a message of this fit.
    FITSTATUS::FITSTATUSSET("");
    Script script({1.0});
    script.lmInfo = c.lmInfo;
    EXPECT_EQ(RunFit(script).result, 0);
    EXPECT_EQ(BESTATLIMIT, c.atLimit);
    EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1),
              c.atLimit ? "0The fit ended at its limit of 200 function evaluations, not by convergence" : "");
  }
}

TEST(FitRunner, ASimulationNeverSaysALimitEndedIt) {
  // Its one evaluation runs through the simplex with no iterations allowed.
  Prepare({.simulation = 1});
  COMMON_UNCLASSIFIED::MAXITERATIONS = 0;
  FITSTATUS::FITSTATUSSET("");
  Script script({1.0});
  auto minimisers = script.Minimisers();
  // A copy taken before the member is replaced; the wrapper would otherwise call itself without
  // end.
  const auto simplex = minimisers.simplex;
  minimisers.simplex = [&](int32_t fit, std::span<double> end, double& criterion, int32_t& best, int32_t& iterations) {
    simplex(fit, end, criterion, best, iterations);
    RUNATLIMIT = true;  // what the simplex reports when it may not iterate
  };
  int32_t iterations = 0, perturbations = 0;
  EXPECT_EQ(FITTERRUN(1, iterations, perturbations, minimisers), 0);
  EXPECT_FALSE(BESTATLIMIT);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1), "");
}

TEST(FitRunner, StopsAndFailures) {
  {
    SCOPED_TRACE("a stop during refit 2 ends after its bookkeeping");
    // At least 3 refits are asked for, so only the stop can end the fit after refit 2. The
    // criterion 1.0 of that last run is still kept as the best.
    Prepare({1, 3, 5});
    Script script({10.0, 5.0, 1.0, 0.5});
    script.stopAfter = 3;
    EXPECT_EQ(RunFit(script).result, 0);
    EXPECT_EQ(script.methods.size(), 3u);
    EXPECT_EQ(BESTCRITERION, 1.0);
    // The flag is global and would also stop the fits below.
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }
  {
    SCOPED_TRACE("a Levenberg-Marquardt allocation failure");
    Prepare({2});
    Script script({1.0});
    // A negative code stands for an allocation failure, and the message shows it without its sign.
    // The run is not kept, so BESTPERTURBATION stays at -7.
    script.lmInfo = -99;
    EXPECT_EQ(RunFit(script).result, 1);
    EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1),
              "\bMemory allocation failure during Levenberg-Marquardt fitting. Code 99");
    EXPECT_EQ(BESTPERTURBATION, -7);
  }
  {
    SCOPED_TRACE("a refused set-up of the swapped minimiser");
    Prepare({1, 0, 0, 0, 1});
    Script script({1.0});
    FitMinimisers m = script.Minimisers();
    // The refusal comes after the first pass and ends the fit with result 3. One criterion is
    // enough because the swapped minimiser never runs.
    m.setUp = [](int32_t, int32_t) { return 1; };
    int32_t iterations = 0, perturbations = 0;
    EXPECT_EQ(FITTERRUN(1, iterations, perturbations, m), 3);
  }
}

}  // namespace
