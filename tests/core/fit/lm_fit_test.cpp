// The Levenberg-Marquardt minimiser on MINPACK's test problems, a linear
// least-squares problem, its termination codes and its safe handling of
// penalty points.
#include "core/fit/lm_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/unit_table.h"
#include "core/fit/lm_log.h"
#include "tests/core/fit/minpack_problems.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace brunvel;
using brunvel::testing::LeastSquaresProblem;

// Runs the minimiser on small problems with known answers and compares the result, the ending code
// and the side effects with exact expectations. Most tests go through Minimise, which clears the
// global state, wraps a problem's residuals in a counting callback and returns what one fit
// produced. The ending code, evaluation count, status line and point history are not returned but
// stay in globals, so they must be read before the next run resets them. Tests that need a stop
// request, a penalty or mismatched sizes call LMFIT directly and do the reset themselves.
struct LmRun {
  std::vector<double> x;
  double fbest = 0.0;
  int32_t bestPointCount = -1;
  int32_t calls = 0;
  int32_t minimumFiles = 0;
};

// With gtol 0 the gradient test can pass only on a gradient of exactly zero, so ordinary runs end
// through ftol, xtol or maxfev.
struct LmSettings {
  double ftol = 1.4901161193847656e-08, xtol = 1.4901161193847656e-08, gtol = 0.0;  // sqrt of the precision
  int32_t maxfev = 4000;
  int32_t mode = 1;
  double factor = 100.0;
  std::vector<double> diag;
};

// Runs LMFIT on a residual function whose criterion is the sum of squares.
LmRun Minimise(const LeastSquaresProblem& p, const LmSettings& s = {}) {
  const auto n = static_cast<int32_t>(p.start.size());
  // The second argument sets the Jacobian's row count, so it has to match the residual count
  // passed to LMFIT below, or the input is refused.
  brunvel::testing::MinimiserStateReset(n, p.m);
  LmRun run;
  run.x = p.start;
  // An empty diag means unit scaling for each parameter. A given one is copied, since the settings
  // are const and LMFIT gets a writable vector.
  std::vector<double> diag = s.diag.empty() ? std::vector<double>(n, 1.0) : s.diag;
  std::vector<double> qtf(n);
  std::vector<int32_t> ipvt(n);
  const ResidualFunction fcn = [&](int32_t, int32_t, std::span<const double> x, std::span<double> f, int32_t&) {
    // Counted here, independently of the minimiser, so that its own FUNCEVALS can be checked
    // against it. Evaluations for Jacobian columns count as well.
    ++run.calls;
    p.residuals(x, f);
    FITINFO::GRAND_TOTAL_COUNT = run.calls;
    // The callback returns the plain sum of squares, not its root, which is why fbest compares
    // directly with minimumSumOfSquares.
    return brunvel::testing::SumOfSquares(f);
  };
  LMFIT(fcn, p.m, n, run.x, s.ftol, s.xtol, s.gtol, s.maxfev, 0.0, diag, s.mode, s.factor, 0, run.fbest,
        run.bestPointCount, ipvt, qtf, [&](std::span<const double>, double) { ++run.minimumFiles; });
  return run;
}

TEST(LmFit, MinpackProblemsReachTheirPublishedMinima) {
  for (const LeastSquaresProblem& p : {brunvel::testing::Rosenbrock(), brunvel::testing::PowellSingular(),
                                       brunvel::testing::FreudensteinRoth(), brunvel::testing::Meyer()}) {
    SCOPED_TRACE(p.name);
    const LmRun run = Minimise(p);
    // Powell's singular problem converges only linearly: its steps keep
    // their relative size, so it runs until the evaluation limit.
    EXPECT_GE(MINIMISERS::LMINFO, 1);
    EXPECT_LE(MINIMISERS::LMINFO, p.name == "PowellSingular" ? 5 : 4);
    // The margin is absolute up to a minimum of 1 and relative above it: a minimum of 50 allows
    // 5e-8.
    EXPECT_NEAR(run.fbest, p.minimumSumOfSquares, 1e-9 * std::max(1.0, p.minimumSumOfSquares));
    if (p.minimumSumOfSquares == 0.0) {
      // For a zero minimum the 1e-9 margin above would accept a fit that stopped early, so a much
      // tighter bound applies.
      EXPECT_LT(run.fbest, 1e-20);
    }
    // The loop runs over the published minimiser, so a problem that lists none skips the parameter
    // check.
    for (size_t j = 0; j < p.minimiser.size(); ++j) EXPECT_NEAR(run.x[j], p.minimiser[j], 1e-3);
    // The returned criterion belongs to the returned point.
    std::vector<double> f(p.m);
    p.residuals(run.x, f);
    EXPECT_DOUBLE_EQ(run.fbest, brunvel::testing::SumOfSquares(f));
    EXPECT_EQ(FITPROGRESS::FUNCEVALS.load(), run.calls);
    // The callback must fire once for each step of the iteration counter, so rejected trials may
    // not trigger it.
    EXPECT_EQ(run.minimumFiles, FITPROGRESS::FitIterationCounter.load());
  }
}

TEST(LmFit, LinearProblemGivesTheNormalEquationSolution) {
  // Ten points of a quadratic model with a misfit; solve A^T A c = A^T y.
  const std::vector<double> t{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> y{1.1, 2.9, 7.2, 13.1, 20.8, 31.2, 43.0, 56.9, 73.1, 91.0};
  // Both sums are accumulated in place and so must start from zero. With these ten points the
  // first row of ata becomes 10, 45, 285.
  double ata[3][3] = {}, aty[3] = {};
  for (size_t i = 0; i < t.size(); ++i) {
    const double a[3] = {1.0, t[i], t[i] * t[i]};
    for (int r = 0; r < 3; ++r) {
      aty[r] += a[r] * y[i];
      for (int c = 0; c < 3; ++c) ata[r][c] += a[r] * a[c];
    }
  }
  // Cramer's rule.
  const auto det = [](double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double d = det(ata);
  double expected[3];
  for (int c = 0; c < 3; ++c) {
    double m[3][3];
    // Column c of the matrix is replaced by the right-hand side, and the ratio of the two
    // determinants gives coefficient c.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) m[r][k] = k == c ? aty[r] : ata[r][k];
    expected[c] = det(m) / d;
  }
  // The trailing 0.0 and empty list only fill the struct: the misfit leaves a sum of squares above
  // zero, and this test compares coefficients alone.
  const LeastSquaresProblem linear{"linear", 10, {0.0, 0.0, 0.0},
                                   [&](std::span<const double> c, std::span<double> f) {
                                     for (size_t i = 0; i < t.size(); ++i)
                                       f[i] = c[0] + c[1] * t[i] + c[2] * t[i] * t[i] - y[i];
                                   },
                                   0.0, {}};
  const LmRun run = Minimise(linear);
  // Forward differences leave the last digits to the tolerances.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(run.x[c], expected[c], 1e-6 * (1.0 + std::fabs(expected[c])));
}

TEST(LmFit, ImproperInputEndsWithoutAnEvaluation) {
  const LeastSquaresProblem p = brunvel::testing::Rosenbrock();
  // Each case spoils a single setting and leaves the others at working defaults, so a refusal can
  // be traced to that setting.
  struct Case {
    const char* what;
    LmSettings settings;
  };
  LmSettings negativeTolerance;
  negativeTolerance.ftol = -1.0;
  LmSettings noEvaluations;
  noEvaluations.maxfev = 0;
  LmSettings zeroFactor;
  zeroFactor.factor = 0.0;
  LmSettings zeroDiag;
  // Mode 2 takes the scaling from the caller, so the zero in diag counts as bad input here.
  zeroDiag.mode = 2;
  zeroDiag.diag = {1.0, 0.0};
  for (const Case& c : {Case{"ftol < 0", negativeTolerance}, Case{"maxfev 0", noEvaluations},
                        Case{"factor 0", zeroFactor}, Case{"mode 2, diag 0", zeroDiag}}) {
    SCOPED_TRACE(c.what);
    const LmRun run = Minimise(p, c.settings);
    EXPECT_EQ(MINIMISERS::LMINFO, 0);
    // Zero calls and an unchanged start show that the input is checked before the residual
    // function is first used.
    EXPECT_EQ(run.calls, 0);
    EXPECT_EQ(run.x, p.start);
  }
  // More parameters than residuals, and a Jacobian with fewer rows than residuals.
  LeastSquaresProblem wide = p;
  // One residual for two parameters leaves the problem underdetermined.
  wide.m = 1;
  EXPECT_EQ(Minimise(wide).calls, 0);
  EXPECT_EQ(MINIMISERS::LMINFO, 0);
  // Minimise passes the same count to the reset and to LMFIT, so this mismatch needs a direct
  // call: the Jacobian gets one row while LMFIT is told of two residuals.
  brunvel::testing::MinimiserStateReset(2, 1);
  std::vector<double> x = p.start, diag(2, 1.0), qtf(2);
  std::vector<int32_t> ipvt(2);
  double fbest = 0.0;
  int32_t count = 0, calls = 0;
  LMFIT([&](int32_t, int32_t, std::span<const double>, std::span<double>, int32_t&) { return double(++calls); }, 2, 2,
        x, 0, 0, 0, 100, 0, diag, 1, 100, 0, fbest, count, ipvt, qtf);
  EXPECT_EQ(MINIMISERS::LMINFO, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(LmOutcomeText(0), "Improper input parameters");
}

TEST(LmFit, StopAskedAtTheFirstEvaluation) {
  brunvel::testing::MinimiserStateReset(2, 2);
  std::vector<double> x{1.0, 2.0}, diag(2), qtf(2);
  std::vector<int32_t> ipvt(2);
  double fbest = 0.0;
  // The 7 is a marker: it must survive, because a stopped first evaluation yields no best point.
  int32_t count = 7, files = 0;
  brunvel::testing::TempDir dir;
  const std::string logPath = (dir / "log.txt").string();
  // The log is opened before its flag is set, so a failed open leaves the test with logging still
  // off.
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, logPath, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  LMFIT([](int32_t, int32_t, std::span<const double>, std::span<double>, int32_t& iflag) {
          // A negative iflag asks for the stop, and the same value comes back as the ending code.
          // The returned 1.0 does not make the point a minimum.
          iflag = -1;
          return 1.0;
        },
        2, 2, x, 0, 0, 0, 100, 0, diag, 1, 100, 0, fbest, count, ipvt, qtf,
        [&](std::span<const double>, double) { ++files; });
  EXPECT_EQ(MINIMISERS::LMINFO, -1);
  // The evaluation that asked for the stop is still counted.
  EXPECT_EQ(FITPROGRESS::FUNCEVALS.load(), 1);
  EXPECT_EQ(files, 0);
  EXPECT_EQ(count, 7);
  FITINFO::GNLOG = 0;
  // The unit is closed before the file is read, so that buffered text has reached it.
  UNITTABLE::UNIT_CLOSE(9);
  // A stop is logged as a stop, never as the allocation failure that shares its code.
  std::ifstream in(logPath);
  std::string line;
  std::getline(in, line);
  // The first 65 characters end at the closing bracket, which leaves the counts after it out of
  // the comparison.
  EXPECT_EQ(line.substr(0, 65), "Levenberg-Marquardt termination with info=-1 (Stopped on request)") << line;
  EXPECT_EQ(LmTerminationLine(-1, 0, 0),
            "Levenberg-Marquardt termination with info=-1 (Memory allocation failure 00000001)       0 iterations "
            "and 0 function evaluations");
}

// Both residuals are zero at the start, so the gradient is exactly zero and even gtol 0 gives code
// 4.
TEST(LmFit, OptimalStartEndsAfterOneJacobian) {
  const LeastSquaresProblem p{"zero", 2, {1.0, 1.0},
                              [](std::span<const double> x, std::span<double> f) {
                                f[0] = x[0] - 1.0;
                                f[1] = x[1] - 1.0;
                              },
                              0.0, {}};
  const LmRun run = Minimise(p);
  EXPECT_EQ(MINIMISERS::LMINFO, 4);
  EXPECT_EQ(run.x, p.start);
  // One call for the start and one for each of the two Jacobian columns; no trial step follows.
  EXPECT_EQ(run.calls, 3);
  // The start itself is reported as a minimum, although no step was accepted.
  EXPECT_EQ(run.minimumFiles, 1);
}

TEST(LmFit, StartOutsideTheLimitsIsImproperInput) {
  const LeastSquaresProblem p{"outside", 2, {5.0, 5.0}, [](std::span<const double>, std::span<double>) {}, 0.0, {}};
  brunvel::testing::MinimiserStateReset(2, 2);
  std::vector<double> x = p.start, diag(2), qtf(2);
  std::vector<int32_t> ipvt(2);
  double fbest = 0.0;
  int32_t count = -1, files = 0;
  // The callback answers the very first point with the penalty and writes no residuals, so there
  // is nothing to build a Jacobian from.
  LMFIT([](int32_t, int32_t, std::span<const double>, std::span<double>, int32_t&) { return 2.0000000300949324e30; },
        2, 2, x, 0, 0, 0, 100, 0, diag, 1, 100, 0, fbest, count, ipvt, qtf,
        [&](std::span<const double>, double) { ++files; });
  EXPECT_EQ(MINIMISERS::LMINFO, 0);
  // The penalty is handed back in fbest, while the point, the count and the minimum callback stay
  // untouched.
  EXPECT_EQ(fbest, 2.0000000300949324e30);
  EXPECT_EQ(x, p.start);
  EXPECT_EQ(files, 0);
  EXPECT_EQ(count, -1);
}

TEST(LmFit, EvaluationLimitEndsWithCodeFive) {
  LmSettings s;
  s.maxfev = 4;  // n + 2: the start, one Jacobian, one trial
  const LmRun run = Minimise(brunvel::testing::Rosenbrock(), s);
  EXPECT_EQ(MINIMISERS::LMINFO, 5);
  // The limit is reached exactly: 1 + 2 + 1 calls, with no second Jacobian begun.
  EXPECT_EQ(run.calls, 4);
}

TEST(LmFit, OptimumOnALimitEndsThereWithItsOwnCriterion) {
  // Minimum of (x - 2)^2 + (x - 2)^2 / 4 with x <= 1: points beyond are
  // answered with the penalty and leave the residuals as they were.
  brunvel::testing::MinimiserStateReset(1, 2);
  std::vector<double> x{0.0}, diag(1), qtf(1);
  std::vector<int32_t> ipvt(1);
  double fbest = 0.0;
  int32_t count = 0;
  // The two squared residuals add up to 1.25 (p - 2)^2, which is 5 at the start and 1.25 on the
  // limit.
  const auto criterion = [](double p) { return 1.25 * (p - 2.0) * (p - 2.0); };
  const ResidualFunction fcn = [&](int32_t, int32_t, std::span<const double> p, std::span<double> f, int32_t&) {
    // Returning before f is written leaves old residuals in place, so the minimiser must judge
    // this trial by the returned value. The undamped step from 0 leads to 2 and lands here.
    if (p[0] > 1.0) return 2.0000000300949324e30;
    f[0] = p[0] - 2.0;
    f[1] = 0.5 * (p[0] - 2.0);
    return criterion(p[0]);
  };
  LMFIT(fcn, 2, 1, x, 1e-12, 1e-12, 0.0, 2000, 0.0, diag, 1, 100.0, 0, fbest, count, ipvt, qtf);
  EXPECT_GE(MINIMISERS::LMINFO, 1);
  EXPECT_LE(x[0], 1.0);
  EXPECT_NEAR(x[0], 1.0, 1e-6);
  // It ends on the step bound after rejected trials, with the criterion of
  // the point it returns, not that of the last trial.
  EXPECT_EQ(MINIMISERS::LMINFO, 2);
  // Exact equality is fair because the same function computed both values; the criterion of a
  // rejected trial beyond the limit would be the penalty.
  EXPECT_EQ(fbest, criterion(x[0]));
}

TEST(LmFit, StatusLineShowsTheIterationAndTheJacobianColumn) {
  FixedText<1000> line;
  const LmRun run = Minimise(brunvel::testing::Rosenbrock());
  // The line is built from state the run left behind, so it is fetched before anything resets that
  // state.
  FITSTATUS::FITSTATUSLINEGET(line, 2);
  // The last pass ended with an accepted step, which raised the count after
  // the line was written.
  const std::string text = "Levenberg-Marquardt iteration " +
                           std::to_string(FITPROGRESS::FitIterationCounter.load() - 1) +
                           std::string(20, ' ') + "Fitting original input";
  EXPECT_EQ(line.str().substr(0, text.size()), text);
  // Offset 199 is counted from zero. Column 2 of 2 is the last one worked on when the final
  // Jacobian was finished.
  EXPECT_EQ(line.str().substr(199, 19), "Jacobian col 2 of 2");
  EXPECT_GT(run.calls, 0);
}

TEST(LmFit, HistoryKeepsTheLastAcceptedPointsNewestFirst) {
  const LmRun run = Minimise(brunvel::testing::Rosenbrock());
  using namespace COMMON_PARAMETERS;
  // Indices start at 1: the first picks the parameter, the second the history slot, and slot 1
  // holds the newest point. It must equal the returned point exactly.
  EXPECT_EQ(PARAMS(1, 1), run.x[0]);
  EXPECT_EQ(PARAMS(2, 1), run.x[1]);
  EXPECT_EQ(FUNCVALUE(1), run.fbest);
  // Strictly falling numbers show that slots hold different iterations, with no accepted point
  // stored twice.
  EXPECT_GT(ITER(1), ITER(2));
  EXPECT_GT(ITER(2), ITER(3));
  EXPECT_GE(FUNCVALUE(2), FUNCVALUE(1));
}

}  // namespace
