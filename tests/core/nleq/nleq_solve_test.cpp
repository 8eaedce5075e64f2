// NLEQSOLVE on standard systems with known roots, its setting normalisations,
// its termination test and the Jacobian check.
#include "core/nleq/nleq_solve.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/core/nleq/nleq_fixture.h"

namespace NLEQ {
namespace {

using testing::NleqCall;
using testing::TraceCapture;

using testing::Rosenbrock;

void RosenbrockJacobian(double* a, int32_t lda, const double* x, int32_t) {
  a[0] = -20.0 * x[0];
  a[1] = -1.0;
  a[lda] = 10.0;
  a[lda + 1] = 0.0;
}

// Powell's singular function: root 0 with a singular Jacobian there.
void PowellSingular(double* x, double* f, int32_t, int32_t) {
  f[0] = x[0] + 10.0 * x[1];
  f[1] = std::sqrt(5.0) * (x[2] - x[3]);
  f[2] = (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]);
  f[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
}

// Broyden tridiagonal: f_i = (3 − 2x_i)x_i − x_{i−1} − 2x_{i+1} + 1.
void BroydenTridiagonal(double* x, double* f, int32_t n, int32_t) {
  for (int32_t i = 0; i < n; ++i) {
    const double left = i > 0 ? x[i - 1] : 0.0;
    const double right = i + 1 < n ? x[i + 1] : 0.0;
    f[i] = (3.0 - 2.0 * x[i]) * x[i] - left - 2.0 * right + 1.0;
  }
}

// Dimer mass balance in (monomer, dimer): c1 + 2·c2 = total, c2 = K·c1².
constexpr double kK = 3.0e4;
constexpr double kTotal = 2.0e-4;
void Dimer(double* x, double* f, int32_t, int32_t) {
  f[0] = (x[0] + 2.0 * x[1] - kTotal) / kTotal;
  f[1] = (x[1] - kK * x[0] * x[0]) / kTotal;
}
void DimerJacobian(double* a, int32_t lda, const double* x, int32_t) {
  a[0] = 1.0 / kTotal;
  a[1] = -2.0 * kK * x[0] / kTotal;
  a[lda] = 2.0 / kTotal;
  a[lda + 1] = 1.0 / kTotal;
}

struct Method {
  int32_t method;
  int32_t global;
};
class EveryMethod : public ::testing::TestWithParam<Method> {};

TEST_P(EveryMethod, FindsTheRootsOfStandardSystems) {
  const Method m = GetParam();
  for (const bool analytic : {true, false}) {
    SCOPED_TRACE(analytic ? "analytic Jacobian" : "differences");
    NleqCall call(2);
    call.x0 = {-12.0, 10.0};  // far from (1, 1)
    call.method = m.method;
    call.global = m.global;
    call.jacflg = analytic ? 1 : 0;
    call.Solve(Rosenbrock, RosenbrockJacobian);
    EXPECT_TRUE(call.termcd == 1 || call.termcd == 2) << call.termcd;
    EXPECT_NEAR(call.xp[0], 1.0, 1e-9);
    EXPECT_NEAR(call.xp[1], 1.0, 1e-9);
  }
  {
    NleqCall call(2);
    call.x0 = {kTotal, 0.0};
    call.method = m.method;
    call.global = m.global;
    call.Solve(Dimer, DimerJacobian);
    const double monomer = (-1.0 + std::sqrt(1.0 + 8.0 * kK * kTotal)) / (4.0 * kK);
    EXPECT_TRUE(call.termcd == 1 || call.termcd == 2) << call.termcd;
    EXPECT_NEAR(call.xp[0] / monomer, 1.0, 1e-10);
    EXPECT_NEAR(call.xp[1] / (kK * monomer * monomer), 1.0, 1e-10);
  }
  {
    NleqCall call(10);
    call.x0.assign(10, -1.0);
    call.method = m.method;
    call.global = m.global;
    call.jacflg = 0;
    call.Solve(BroydenTridiagonal);
    EXPECT_TRUE(call.termcd == 1 || call.termcd == 2) << call.termcd;
    for (double f : call.fp) EXPECT_LT(std::fabs(f), 1e-10);
  }
  {
    // Convergence is only linear at the singular root: the point comes close
    // to zero before the relative step or the minimal step ends the solve.
    NleqCall call(4);
    call.x0 = {3.0, -1.0, 0.0, 1.0};
    call.method = m.method;
    call.global = m.global;
    call.jacflg = 0;
    call.Solve(PowellSingular);
    EXPECT_GT(call.termcd, 0);
    EXPECT_NE(call.termcd, 4);
    for (double x : call.xp) EXPECT_LT(std::fabs(x), 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(NewtonAndBroyden, EveryMethod,
                         ::testing::Values(Method{0, 0}, Method{0, 1}, Method{0, 2}, Method{0, 3}, Method{1, 0},
                                           Method{1, 1}, Method{1, 2}, Method{1, 3}),
                         [](const auto& info) {
                           return std::string(info.param.method == 0 ? "Newton" : "Broyden") + "Strategy" +
                                  std::to_string(info.param.global);
                         });

TEST(NleqSolve, NewtonTakesAJacobianEveryIterationBroydenOnlyAtStartAndRestart) {
  for (const int32_t method : {0, 1}) {
    int32_t calls = 0;
    NleqCall call(2);
    call.x0 = {-1.2, 1.0};
    call.method = method;
    call.Solve(Rosenbrock, [&calls](double* a, int32_t lda, const double* x, int32_t n) {
      ++calls;
      RosenbrockJacobian(a, lda, x, n);
    });
    ASSERT_EQ(call.termcd == 1 || call.termcd == 2, true) << call.termcd;
    EXPECT_EQ(calls, call.njcnt);
    if (method == 0) {
      EXPECT_EQ(call.njcnt, call.iter);
    } else {
      EXPECT_GE(call.njcnt, 1);
      EXPECT_LT(call.njcnt, call.iter);
    }
  }
}

TEST(NleqSolve, BadSizesReturnAtOnce) {
  NleqCall none(1);
  const int32_t zero = 0;
  NLEQSOLVE(none.x0.data(), zero, none.scales.data(), none.itnlim, none.jacflg, none.xtol, none.ftol, none.btol,
            none.method, none.global, none.scalingMode, none.stepmax, none.delta, none.sigma, none.work.data(),
            none.lwork, none.rcdwrk.data(), none.icdwrk.data(), none.qrwork.data(), none.qrwsiz, {}, Rosenbrock,
            none.outopt, none.xp.data(), none.fp.data(), none.gp.data(), none.njcnt, none.nfcnt, none.termcd,
            none.iter);
  EXPECT_EQ(none.termcd, -1);
  NleqCall shortWork(3);
  shortWork.lwork = 44;  // 45 needed
  shortWork.itnlim = 0;
  shortWork.Solve(Rosenbrock);
  EXPECT_EQ(shortWork.termcd, -2);
  EXPECT_EQ(shortWork.itnlim, 0);  // untouched
  EXPECT_EQ(shortWork.iter, -1);
}

TEST(NleqSolve, CompletesTheSettingsAndStopsAtAStartThatIsARoot) {
  NleqCall call(3);
  call.x0 = {1.0, 1.0, 0.0};
  call.scales = {0.0, -2.0, 3.0};
  call.itnlim = 0;
  call.jacflg = 7;
  call.xtol = -1.0;
  call.ftol = -5.0;
  call.btol = -1.0;
  call.method = 2;
  call.global = 4;
  call.stepmax = -1.0;
  call.delta = 0.0;
  call.sigma = 1.0;
  call.outopt[0] = 5;
  call.outopt[1] = -3;
  int32_t evaluations = 0;
  call.Solve([&evaluations](double* x, double* f, int32_t, int32_t) {
    ++evaluations;
    f[0] = x[0] - 1.0;
    f[1] = x[1] - 1.0;
    f[2] = x[2];
  });
  const double tolerance = std::pow(DBL_EPSILON, 2.0 / 3.0);
  EXPECT_EQ(call.scales, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(call.itnlim, 150);
  EXPECT_EQ(call.jacflg, 0);
  EXPECT_DOUBLE_EQ(call.xtol, tolerance);
  EXPECT_DOUBLE_EQ(call.ftol, tolerance);
  EXPECT_NEAR(tolerance, 3.67e-11, 0.01e-11);
  EXPECT_DOUBLE_EQ(call.btol, tolerance);
  EXPECT_EQ(call.method, 0);
  EXPECT_EQ(call.global, 0);
  EXPECT_EQ(call.stepmax, 1000.0);
  EXPECT_EQ(call.delta, -1.0);
  EXPECT_EQ(call.sigma, 0.5);
  EXPECT_EQ(call.outopt[0], 1);
  EXPECT_EQ(call.outopt[1], 1);
  EXPECT_EQ(call.termcd, 1);
  EXPECT_EQ(call.iter, 0);
  EXPECT_EQ(call.nfcnt, 0);
  EXPECT_EQ(call.njcnt, 0);
  EXPECT_EQ(call.xp, call.x0);
  EXPECT_EQ(evaluations, 1);
}

TEST(NleqSolve, TrustRadiusRequests) {
  struct Case {
    double delta, stepmax, expected;
  };
  for (const Case c :
       {Case{0.0, 5.0, -1.0}, Case{-7.0, 5.0, -1.0}, Case{-2.0, 5.0, -2.0}, Case{7.0, 3.0, 3.0}, Case{2.0, 0.0, 0.0}}) {
    NleqCall call(1);
    call.x0 = {0.0};
    call.delta = c.delta;
    call.stepmax = c.stepmax;
    call.Solve([](double* x, double* f, int32_t, int32_t) { f[0] = x[0]; });
    EXPECT_EQ(call.delta, c.expected) << c.delta;
    EXPECT_EQ(call.stepmax, c.stepmax);
  }
}

TEST(NleqSolve, StopTestPrecedence) {
  const double scales[2] = {1.0, 1.0};
  const double xc[2] = {1.0, 1.0};
  const double same[2] = {1.0, 1.0};
  const double moved[2] = {2.0, 1.0};
  const double small[2] = {1e-9, -1e-9};
  const double large[2] = {1.0, 0.0};
  const double nan[2] = {std::nan(""), 0.0};
  struct Case {
    const double* xp;
    const double* fp;
    int32_t stepResult, iteration, itnlim, expected;
  };
  const Case cases[] = {
      {same, small, 1, 9, 9, 1},   // 1 over 3, 2 and 4
      {same, large, 1, 9, 9, 3},   // 3 over 2 and 4
      {same, large, 0, 9, 9, 2},   // 2 over 4
      {moved, large, 0, 9, 9, 4},  //
      {moved, large, 0, 8, 9, 0},  // nothing holds
      {same, large, 1, 0, 9, 0},   // iteration 0: only code 1 counts
      {moved, nan, 0, 8, 9, 0},    // a NaN residual never passes the function test
  };
  for (const Case& c : cases) {
    int32_t termcd = 0;
    NLEQSTOPTEST(c.xp, c.fp, xc, scales, 1e-8, c.stepResult, 1e-8, c.iteration, c.itnlim, 2, termcd);
    EXPECT_EQ(termcd, c.expected) << &c - cases;
  }
}

TEST(NleqSolve, AWrongJacobianEntryStopsWithItsMessageLines) {
  TraceCapture trace("nleq_chkjac.txt");
  NleqCall call(2);
  call.x0 = {0.5, 2.0};
  call.outopt[1] = 1;
  call.Solve(Rosenbrock, [](double* a, int32_t lda, const double* x, int32_t n) {
    RosenbrockJacobian(a, lda, x, n);
    a[lda] = 11.0;  // ∂f1/∂x2 is 10
  });
  EXPECT_EQ(call.termcd, -10);
  EXPECT_EQ(call.iter, 0);
  const std::vector<std::string> lines = trace.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("Chkjac  possible error in Jacobian(   1,   2)").append(35, ' '));
  EXPECT_EQ(lines[1].size(), 80u);
  EXPECT_EQ(lines[1].substr(0, 47), "        0.1100000000000D+02 Estimated =  0.1000");
}

TEST(NleqSolve, MoreThanTenDiscrepanciesPrintTen) {
  TraceCapture trace("nleq_chkjac_many.txt");
  NleqCall call(4);
  call.x0 = {1.0, 2.0, 3.0, 4.0};
  call.outopt[1] = 1;
  call.Solve(
      [](double* x, double* f, int32_t n, int32_t) {
        for (int32_t i = 0; i < n; ++i) f[i] = x[i] * x[i] + x[(i + 1) % n];
      },
      [](double* a, int32_t lda, const double*, int32_t n) {
        for (int32_t j = 0; j < n; ++j) {
          for (int32_t i = 0; i < n; ++i) a[i + j * lda] = 100.0;
        }
      });
  EXPECT_EQ(call.termcd, -10);
  EXPECT_EQ(trace.Lines().size(), 20u);
}

}  // namespace
}  // namespace NLEQ
