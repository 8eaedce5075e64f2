// DOP853: accuracy against closed forms, the order-7 dense output, the
// stiffness report, option and storage checks with their messages, exits,
// and threads.
#include "core/ode/dop853.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/data/text/fortran_format.h"
#include "tests/core/ode/ode_test_problems.h"

namespace brunvel {
namespace {

using namespace ODE_INTEGRATORS;

struct Dop853Call {
  int32_t N = 1;
  FcnRoutine fcn = testing::DecayFcn;
  Dop853Solout solout = nullptr;
  int32_t ITOL = 0, iOut = 0;
  std::vector<double> rtol = {1e-6}, atol = {1e-18};
  std::vector<double> work = std::vector<double>(28758, 0.0);
  std::vector<int32_t> iwork = std::vector<int32_t>(317, 0);
  int32_t lWork = 28758, lIwork = 317;
  double* rpar = nullptr;
  int32_t IDID = 0;
  double X = 0.0;

  // The kinetics' options: no messages, a stiffness test after every step.
  explicit Dop853Call(int32_t n) : N(n) {
    iwork[2] = -1;
    iwork[3] = 1;
  }
  void Run(std::vector<double>& y, double xend) {
    DOP853(N, fcn, X, y.data(), xend, rtol.data(), atol.data(), ITOL, solout, iOut, work.data(), lWork, iwork.data(),
           lIwork, rpar, nullptr, IDID);
  }
};

void Oscillator(const int32_t&, const double&, const double* y, double* f, double*, int32_t*) {
  f[0] = y[1];
  f[1] = -y[0];
}

TEST(Dop853, DecayReactionAndOscillatorMatchTheirClosedForms) {
  Dop853Call decay(1);
  decay.rtol = {1e-10};
  decay.atol = {1e-12};
  std::vector<double> y = {1.0};
  decay.Run(y, 2.0);
  EXPECT_EQ(decay.IDID, 1);
  EXPECT_NEAR(y[0], std::exp(-2.0), 1e-9);
  EXPECT_GT(decay.iwork[18], 0);

  double rpar[4] = {1.0, 0.25, 3.0, 1.0};
  for (double t : {0.1, 1.0, 5.0}) {
    Dop853Call reaction(1);
    reaction.fcn = testing::ReversibleFcn;
    reaction.rpar = rpar;
    reaction.atol = {1e-18};
    std::vector<double> xi = {0.0};
    reaction.Run(xi, t);
    EXPECT_EQ(reaction.IDID, 1);
    EXPECT_NEAR(xi[0], testing::ReversibleExtent(rpar, t), 1e-6) << t;
  }

  Dop853Call oscillator(2);
  oscillator.fcn = Oscillator;
  oscillator.rtol = {1e-10};
  oscillator.atol = {1e-12};
  std::vector<double> u = {1.0, 0.0};
  oscillator.Run(u, 2.0 * std::numbers::pi);
  EXPECT_EQ(oscillator.IDID, 1);
  EXPECT_NEAR(u[0], 1.0, 1e-8);
  EXPECT_NEAR(u[1], 0.0, 1e-8);
  EXPECT_NEAR(oscillator.X, 2.0 * std::numbers::pi, 1e-15);
}

// Records the largest error of the continuous solution inside every
// accepted step, and checks both ends of the step.
double gLargestDenseError = 0.0;
void CheckDenseOutput(const int32_t& NR, const double& XOLD, const double& X, double* Y, const int32_t&,
                      const double* CON, const int32_t* ICOMP, const int32_t& ND, double*, int32_t*, int32_t&) {
  if (NR == 1) return;
  EXPECT_EQ(CONTD8(1, XOLD, CON, ICOMP, ND), CON[0]);
  EXPECT_NEAR(CONTD8(2, X, CON, ICOMP, ND), Y[1], 1e-14);
  for (int k = 1; k < 8; ++k) {
    const double x = XOLD + (X - XOLD) * k / 8.0;
    gLargestDenseError = std::max(gLargestDenseError, std::fabs(CONTD8(1, x, CON, ICOMP, ND) - std::cos(x)));
    gLargestDenseError = std::max(gLargestDenseError, std::fabs(CONTD8(2, x, CON, ICOMP, ND) + std::sin(x)));
  }
}

TEST(Dop853, DenseOutputHasOrderSeven) {
  // Fixed steps (HMAX = h, tolerance loose enough to accept them): halving h
  // must divide the interpolation error by about 2^8 (local order 7 + 1).
  double errors[2];
  for (int pass = 0; pass < 2; ++pass) {
    Dop853Call call(2);
    call.fcn = Oscillator;
    call.solout = CheckDenseOutput;
    call.iOut = 2;
    call.iwork[4] = 2;  // NRDENS = N: components filled in
    call.rtol = {1e-2};
    call.atol = {1e-2};
    const double h = pass == 0 ? 0.4 : 0.2;
    call.work[5] = h;
    call.work[6] = h;
    gLargestDenseError = 0.0;
    std::vector<double> u = {1.0, 0.0};
    call.Run(u, 4.0);
    EXPECT_EQ(call.IDID, 1);
    EXPECT_EQ(call.iwork[20], 1);
    EXPECT_EQ(call.iwork[21], 2);
    errors[pass] = gLargestDenseError;
  }
  EXPECT_LT(errors[0], 1e-7);
  EXPECT_GT(errors[0] / errors[1], std::pow(2.0, 7.0));
}

using testing::RobertsonFcn;

TEST(Dop853, StiffKineticsAreReported) {
  Dop853Call call(3);
  call.fcn = RobertsonFcn;
  std::vector<double> y = {1.0, 0.0, 0.0};
  call.Run(y, 40.0);
  EXPECT_EQ(call.IDID, -4);
  EXPECT_LT(call.X, 40.0);
  EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-12);  // the point of the report is a valid state

  // With messages the report is a line and the integration goes on.
  Dop853Call talking(3);
  talking.fcn = RobertsonFcn;
  talking.iwork[2] = 6;
  talking.iwork[0] = 3000;
  std::vector<double> z = {1.0, 0.0, 0.0};
  ::testing::internal::CaptureStdout();
  talking.Run(z, 40.0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" THE PROBLEM SEEMS TO BECOME STIFF AT x = "), std::string::npos);
  EXPECT_NE(talking.IDID, -4);
}

TEST(Dop853, BadOptionsWriteEveryMessageInOrder) {
  Dop853Call call(1);
  call.iwork[2] = 6;
  call.iwork[0] = -1;
  call.iwork[1] = 4;
  call.iwork[4] = 2;
  call.work[0] = 1.0;
  call.work[1] = 1e-5;
  call.work[4] = 0.25;
  call.lIwork = 19;
  call.work[6] = 0.125;
  std::vector<double> y = {1.0};
  ::testing::internal::CaptureStdout();
  call.Run(y, 1.0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(call.IDID, -1);
  const std::string expected = " Wrong input iWork(1)=" + FortranWrite("*", -1) + "\n" +
                               " Curious input iWork(2)=" + FortranWrite("*", 4) + "\n" +
                               " Curious input iWork(5)=" + FortranWrite("*", 2) + "\n" +
                               " Which machine do you have? Your uRound was:" + FortranWrite("*", 1.0) + "\n" +
                               " Curious input for safety factor work(2)=" + FortranWrite("*", 1e-5) + "\n" +
                               " Curious input for beta: work(5)=" + FortranWrite("*", 0.25) + "\n" +
                               " Insufficient storage for iWork, MIN. lIwork=" + FortranWrite("*", 22) + "\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(call.work[6], 0.125);
  EXPECT_EQ(y[0], 1.0);
}

TEST(Dop853, LeastStorageIsEnoughAndOneLessIsNamed) {
  Dop853Call exact(2);
  exact.fcn = Oscillator;
  exact.iOut = 2;
  exact.iwork[4] = 1;
  exact.iwork[20] = 2;
  exact.solout = [](const int32_t&, const double&, const double&, double*, const int32_t&, const double*,
                    const int32_t*, const int32_t&, double*, int32_t*, int32_t&) {};
  exact.lWork = 11 * 2 + 8 * 1 + 20;
  exact.lIwork = 21;
  std::vector<double> u = {1.0, 0.0};
  exact.Run(u, 1.0);
  EXPECT_EQ(exact.IDID, 1);

  exact.lWork -= 1;
  exact.iwork[2] = 6;
  exact.X = 0.0;
  ::testing::internal::CaptureStdout();
  exact.Run(u, 1.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " Insufficient storage for work, min. lWork=" + FortranWrite("*", 50) + "\n");
  EXPECT_EQ(exact.IDID, -1);
}

TEST(Dop853, ExitsWriteTheirLines) {
  Dop853Call limited(1);
  limited.iwork[2] = 6;
  limited.iwork[0] = 3;
  limited.rtol = {1e-12};
  limited.atol = {1e-12};
  std::vector<double> y = {1.0};
  ::testing::internal::CaptureStdout();
  limited.Run(y, 100.0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(limited.IDID, -2);
  EXPECT_EQ(out, FortranWrite("(A,E18.4)", " EXIT OF DOP853 AT x=", limited.X) +
                     "\n More than nMax =" + FortranWrite("*", 3) + " steps are needed\n");
  EXPECT_EQ(limited.iwork[17], 4);  // nMax + 1 attempts

  // Equal ends: the initial step is 0 and the first attempt stops.
  Dop853Call empty(1);
  y = {1.0};
  empty.Run(y, 0.0);
  EXPECT_EQ(empty.IDID, -3);
}

using testing::NanFcn;

TEST(Dop853, ANanRightHandSideEndsAsAStepTooSmall) {
  Dop853Call call(1);
  call.fcn = NanFcn;
  call.work[6] = 0.1;
  std::vector<double> y = {1.0};
  call.Run(y, 1.0);
  EXPECT_EQ(call.IDID, -3);
  EXPECT_EQ(call.iwork[17], 1);
}

TEST(Dop853, ContinuousSolutionOfAnUnlistedComponentIsZero) {
  const double con[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int32_t icomp[1] = {2};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CONTD8(1, 0.5, con, icomp, 1), 0.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " NO DENSE OUTPUT AVAILABLE FOR COMP." + FortranWrite("*", 1) + "\n");
}

TEST(Dop853, ThreadsWithDifferentTolerancesKeepTheirOwnState) {
  auto integrate = [](int t, int p) {
    Dop853Call call(2);
    call.fcn = Oscillator;
    call.rtol = {t == 0 ? 1e-4 : 1e-11};
    call.atol = {1e-12};
    std::vector<double> u = {1.0, 0.0};
    call.Run(u, 0.2 * (p + 1));
    return u[0];
  };
  double serial[2][30], parallel[2][30];
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) serial[t][p] = integrate(t, p);
#pragma omp parallel for num_threads(2) schedule(static, 1)
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) parallel[t][p] = integrate(t, p);
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) EXPECT_EQ(parallel[t][p], serial[t][p]);
}

}  // namespace
}  // namespace brunvel
