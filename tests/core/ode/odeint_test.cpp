// The Bulirsch-Stoer step under the adaptive driver: accuracy against
// closed forms, step control set-up, statuses and messages, capacity, and
// per-thread step control.
#include "core/ode/odeint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/text/fortran_format.h"
#include "core/data/services/unit_table.h"
#include "core/ode/bulirsch_stoer.h"
#include "core/ode/ode_trace.h"
#include "tests/core/ode/first_order_networks.h"
#include "tests/core/ode/ode_test_problems.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace ODE_INTEGRATORS;

struct OdeintRun {
  int32_t IFAIL = -1, nok = -1, nbad = -1;
  std::string msg;
};

// One call as the kinetics makes it: the thread's tolerance reset first.
OdeintRun Integrate(std::vector<double>& y, double x1, double x2, double eps, double h1, double hMin, int64_t maxSteps,
                    DerivsRoutine derivs, double* rpar) {
  BsStepStateOfThisThread().LASTTOL = -1.0;
  const int32_t ithread[2] = {0, 1};
  char msg[80];
  OdeintRun run;
  ODEINT(y.data(), static_cast<int32_t>(y.size()), x1, x2, ithread, rpar, eps, h1, hMin, run.nok, run.nbad, derivs,
         BSSTEP, maxSteps, run.IFAIL, msg, 80);
  run.msg.assign(msg, 80);
  return run;
}

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(Odeint, DecayAndReversibleReactionMatchTheirClosedForms) {
  std::vector<double> y = {1.0};
  OdeintRun run = Integrate(y, 0.0, 2.0, 1e-8, 2.0, 1e-12, 10000, testing::DecayDerivs, nullptr);
  EXPECT_EQ(run.IFAIL, 0);
  // The error scale of a step is |y| + |h f|: with the whole interval as the
  // first trial step that is about 3 here.
  EXPECT_NEAR(y[0], std::exp(-2.0), 3e-8);

  double rpar[4] = {1.0, 0.25, 3.0, 1.0};
  for (double t : {0.1, 1.0, 5.0}) {
    std::vector<double> xi = {0.0};
    run = Integrate(xi, 0.0, t, 1e-6, t, 1e-10, 10000, testing::ReversibleDerivs, rpar);
    EXPECT_EQ(run.IFAIL, 0);
    const double scale = testing::ReversibleExtent(rpar, t) + t * testing::ReversibleRate(rpar, 0.0);
    EXPECT_NEAR(xi[0], testing::ReversibleExtent(rpar, t), 1e-6 * scale) << t;
  }
}

// With kf + kr = 3 and a first step of 1, the midpoint results of the first
// three columns lie on one line in h^2, so the third extrapolation repeats the
// second (0.109 for e^-3 = 0.0498) with a correction of about 1e-17. The step
// must go on until the extrapolation has converged.
TEST(Odeint, AWholeIntervalFirstStepMeetsTheClosedFormAtEveryTolerance) {
  double decayRate[1] = {3.0};
  double pair[4] = {1.0, 0.25, 2.0, 1.0};
  const double extent = testing::ReversibleExtent(pair, 1.0);
  const DerivsRoutine decay = [](const double&, const double* y, double* dydx, double* rate) {
    dydx[0] = -rate[0] * y[0];
  };
  const struct {
    const char* name;
    DerivsRoutine derivs;
    double* rpar;
    std::vector<double> start, exact;
  } problems[] = {
      {"y' = -3y", decay, decayRate, {1.0}, {std::exp(-3.0)}},
      {"A <=> B", testing::ReversiblePairDerivs, pair, {1.0, 0.25}, {1.0 - extent, 0.25 + extent}},
  };
  for (const auto& problem : problems) {
    std::vector<double> rate(problem.start.size());
    problem.derivs(0.0, problem.start.data(), rate.data(), problem.rpar);
    for (const double eps : {1e-4, 1e-6, 1e-8, 1e-10}) {
      std::vector<double> y = problem.start;
      const OdeintRun run = Integrate(y, 0.0, 1.0, eps, 1.0, 1e-12, 10000, problem.derivs, problem.rpar);
      EXPECT_EQ(run.IFAIL, 0) << problem.name << " " << eps;
      for (size_t i = 0; i < y.size(); ++i) {
        // The error scale of the first step: |y| + |h f| with h = 1.
        const double scale = std::fabs(problem.start[i]) + std::fabs(rate[i]);
        EXPECT_NEAR(y[i], problem.exact[i], eps * scale) << problem.name << " " << eps << " component " << i;
      }
    }
  }
}

// First-order networks whose intermediates start at 0, some with no slope
// (error scale TINY), integrated as the kinetics calls the driver: the whole
// interval as the first step, minimum step 1e-10, at most 10000 steps. Every
// extent must meet its closed form within EPS of the loaded amount 1, and the
// step count (good + bad) may be at most twice that of the earlier step
// control that accepted any rounding-level correction (measured with it on the
// same problems; 0 where it failed with "Step size smaller than minimum").
TEST(Odeint, FirstOrderChainsWithZeroStartIntermediatesMeetTheirClosedForms) {
  const std::vector<testing::FirstOrderNetwork> networks = {
      testing::ConsecutiveChain(3), testing::ConsecutiveChain(4),  testing::EqualRateChain(60, 1.0),
      testing::Branches(0, 2),      testing::Branches(1, 1),        testing::Branches(29, 1)};
  const struct {
    size_t network;
    double interval;
    int32_t earlierSteps[3];  // at EPS 1e-4, 1e-6, 1e-8
  } cases[] = {
      {0, 1.0, {13, 13, 13}}, {0, 10.0, {17, 17, 0}}, {1, 1.0, {28, 45, 84}}, {1, 10.0, {33, 49, 0}},
      {2, 1.0, {54, 58, 0}},  {2, 10.0, {80, 79, 0}}, {3, 1.0, {1, 1, 1}},    {3, 10.0, {3, 3, 3}},
      {4, 1.0, {13, 13, 0}},  {4, 10.0, {17, 17, 0}}, {5, 1.0, {17, 0, 0}},   {5, 10.0, {42, 0, 0}},
  };
  const double tolerances[3] = {1e-4, 1e-6, 1e-8};
  for (const auto& c : cases) {
    testing::FirstOrderNetwork net = networks[c.network];
    const std::vector<double> exact = net.extents(net, c.interval);
    for (int e = 0; e < 3; ++e) {
      const double eps = tolerances[e];
      const std::string label = net.name + " over " + std::to_string(c.interval) + " at " + std::to_string(eps);
      std::vector<double> xi(static_cast<size_t>(net.Reactions()), 0.0);
      const OdeintRun run =
          Integrate(xi, 0.0, c.interval, eps, c.interval, 1e-10, 10000, testing::NetworkDerivs, net.rpar.data());
      ASSERT_EQ(run.IFAIL, 0) << label << ": " << run.msg;
      for (size_t r = 0; r < xi.size(); ++r) EXPECT_NEAR(xi[r], exact[r], eps) << label << " reaction " << r + 1;
      if (c.earlierSteps[e] > 0) {
        EXPECT_LE(run.nok + run.nbad, 2 * c.earlierSteps[e]) << label;
      }
    }
  }
}

TEST(Odeint, BackwardIntegrationEndsExactlyAtTheStart) {
  std::vector<double> y = {std::exp(-1.0)};
  OdeintRun run = Integrate(y, 1.0, 0.0, 1e-9, 0.1, 1e-12, 10000, testing::DecayDerivs, nullptr);
  EXPECT_EQ(run.IFAIL, 0);
  EXPECT_NEAR(y[0], 1.0, 1e-9);
  EXPECT_GT(run.nok, 0);
}

TEST(Odeint, ColumnWorkAndColumnLimitFollowTheTolerance) {
  const struct {
    double eps;
    int32_t klimit;
  } cases[] = {{1e-2, 4}, {1e-3, 5}, {1e-4, 6}, {1e-5, 7}, {1e-6, 8}, {1e-12, 8}};
  for (const auto& c : cases) {
    std::vector<double> y = {1.0};
    Integrate(y, 0.0, 0.1, c.eps, 0.1, 1e-12, 100, testing::DecayDerivs, nullptr);
    const BsStepState& s = BsStepStateOfThisThread();
    EXPECT_EQ(s.KLIMIT, c.klimit) << c.eps;
    const double colwork[] = {3, 7, 13, 21, 31, 43, 57, 73, 91};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(s.COLWORK[k], colwork[k - 1]);
  }
}

TEST(Odeint, StatusesAndMessages) {
  double rpar[4] = {1.0, 0.0, 50.0, 0.0};
  // No steps allowed.
  std::vector<double> y = {0.0};
  OdeintRun run = Integrate(y, 0.0, 1.0, 1e-6, 1.0, 1e-10, 0, testing::ReversibleDerivs, rpar);
  EXPECT_EQ(run.IFAIL, 2);
  EXPECT_EQ(run.msg, Padded("Too many steps in ODE integrator"));
  EXPECT_EQ(run.nok + run.nbad, 0);
  // One step allowed for an interval that needs several: start values kept.
  run = Integrate(y, 0.0, 1.0, 1e-6, 0.01, 1e-10, 1, testing::ReversibleDerivs, rpar);
  EXPECT_EQ(run.IFAIL, 2);
  EXPECT_EQ(y[0], 0.0);
  EXPECT_EQ(run.nok + run.nbad, 1);
  // A minimum step the proposal falls below.
  run = Integrate(y, 0.0, 1.0, 1e-6, 1e-3, 0.5, 10000, testing::ReversibleDerivs, rpar);
  EXPECT_EQ(run.IFAIL, 1);
  EXPECT_EQ(run.msg, Padded("Step size smaller than minimum in ODE integrator"));
  EXPECT_EQ(y[0], 0.0);
  // Equal ends: one call with h = 0, flagged as an underflow, y kept.
  y = {0.5};
  run = Integrate(y, 0.3, 0.3, 1e-6, 1.0, 1e-10, 10, testing::ReversibleDerivs, rpar);
  EXPECT_EQ(run.IFAIL, 3);
  EXPECT_EQ(run.msg, Padded("Step size underflow in BSStep"));
  EXPECT_EQ(run.nok, 1);
  EXPECT_EQ(y[0], 0.5);
}

TEST(Odeint, NinetyFiveEquationsFitAndMoreThanNinetySixAreRefused) {
  std::vector<double> y(95, 1.0);
  auto decayAll = [](const double&, const double* yy, double* dydx, double*) {
    for (int i = 0; i < 95; ++i) dydx[i] = -(1.0 + 0.01 * i) * yy[i];
  };
  OdeintRun run = Integrate(y, 0.0, 1.0, 1e-8, 1.0, 1e-12, 10000, decayAll, nullptr);
  EXPECT_EQ(run.IFAIL, 0);
  for (int i = 0; i < 95; ++i) EXPECT_NEAR(y[static_cast<size_t>(i)], std::exp(-(1.0 + 0.01 * i)), 1e-8);

  std::vector<double> tooMany(97, 1.0);
  run = Integrate(tooMany, 0.0, 1.0, 1e-6, 1.0, 1e-12, 100, testing::DecayDerivs, nullptr);
  EXPECT_EQ(run.IFAIL, kStatusTooManyEquations);
  EXPECT_EQ(tooMany[0], 1.0);
}

TEST(Odeint, ANanRightHandSideEndsInsteadOfLooping) {
  auto nanRate = [](const double&, const double*, double* dydx, double*) { dydx[0] = std::nan(""); };
  std::vector<double> y = {1.0};
  OdeintRun run = Integrate(y, 0.0, 1.0, 1e-6, 1.0, 1e-10, 50, nanRate, nullptr);
  EXPECT_EQ(run.IFAIL, 2);
  EXPECT_EQ(y[0], 1.0);
}

TEST(Odeint, TraceRecordsGoToTheOdeDetailFile) {
  testing::TempDir dir;
  const std::string path = (dir / std::string("fit_ODEInt1.txt")).string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(kOdeDetailUnit, path, "ODE integrator details"), 0);
  ODEDEBUG = 1;
  NSPECIESACTIVE = 2;
  double rpar[4] = {1.0, 0.25, 3.0, 1.0};
  std::vector<double> xi = {0.0};
  const OdeintRun run = Integrate(xi, 0.0, 0.01, 1e-6, 0.01, 1e-10, 100, testing::ReversibleDerivs, rpar);
  ODEDEBUG = 0;
  NSPECIESACTIVE = 0;
  UNITTABLE::UNIT_CLOSE(kOdeDetailUnit);
  UNITTABLE::nFilesOpen = 0;
  EXPECT_EQ(run.IFAIL, 0);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("ODEInt 1: thread = 0 iRadius = 1 callcount = ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "yStart:" + FortranWrite("(ES25.16)", 0.0));
  EXPECT_EQ(lines[2], "rPar:" + FortranWrite("(2ES25.16)", 1.0, 0.25));
  EXPECT_EQ(lines[3], FortranWrite("(A5,4A25)", "nstp", "x", "h", "hDid", "hNext"));
  EXPECT_EQ(lines[4].rfind("ODEInt 2: nstp = 1 x = ", 0), 0u);
  auto has = [&](const std::string& text) {
    for (const std::string& line : lines)
      if (line == text) return true;
    return false;
  };
  EXPECT_TRUE(has("Thread 0  Tol =  1.0000E-06 was -1.0000E+00"));
  EXPECT_TRUE(has("Thread 0  h =  1.0000E-02 hNext = -1.0000E+29  x =  0.0000E+00 xNew = -1.0000E+29"));
  EXPECT_TRUE(has("Thread 0  Main loop k = 1  nSeq = 2"));
  EXPECT_TRUE(has("MMid 3:"));
  bool accepted = false, result = false;
  for (const std::string& line : lines) {
    accepted = accepted || line.rfind("Thread 0  Succesful step of  1.0000E-02 to x =  1.0000E-02   scale = ", 0) == 0;
    result = result || line.rfind("Thread = 0 iRadius = 1          1", 0) == 0;
  }
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(result);
}

TEST(Bsstep, ContinuingCallNeedsNoNewSetUpOrRestart) {
  BsStepState& s = BsStepStateOfThisThread();
  s.LASTTOL = -1.0;
  std::vector<double> y = {1.0}, dydx = {-1.0}, yscal = {1.0};
  double x = 0.0, hDid = 0.0, hNext = 0.0;
  int32_t ifail = -1;
  char msg[80];
  const int32_t ithread[2] = {0, 0};
  BSSTEP(y.data(), ithread, nullptr, dydx.data(), 1, x, 0.5, 1e-8, yscal.data(), hDid, hNext, testing::DecayDerivs,
         ifail, msg, 80);
  EXPECT_EQ(ifail, 0);
  EXPECT_FALSE(s.FRESHSTART);
  EXPECT_EQ(x, hDid);
  EXPECT_NEAR(y[0], std::exp(-x), 1e-9);
  // Same tolerance, the proposed step, the returned x: no restart.
  dydx[0] = -y[0];
  const double before = s.LASTTOL;
  BSSTEP(y.data(), ithread, nullptr, dydx.data(), 1, x, hNext, 1e-8, yscal.data(), hDid, hNext, testing::DecayDerivs,
         ifail, msg, 80);
  EXPECT_EQ(s.LASTTOL, before);
  EXPECT_FALSE(s.FRESHSTART);
  EXPECT_NEAR(y[0], std::exp(-x), 2e-8);
}

TEST(Bsstep, PolynomialExtrapolationOfAFirstColumnOnlyCopies) {
  std::vector<double> tab(static_cast<size_t>(kMaxBsEquations * 13), 7.0), xtab(13, 7.0);
  const double yest[2] = {1.5, -2.5};
  double yz[2], dy[2];
  PZEXTR(1, 0.25, yest, yz, dy, 2, tab.data(), xtab.data());
  EXPECT_EQ(yz[0], 1.5);
  EXPECT_EQ(dy[1], -2.5);
  EXPECT_EQ(tab[0], 1.5);
  EXPECT_EQ(tab[1], -2.5);
  EXPECT_EQ(tab[kMaxBsEquations], 7.0);
  EXPECT_EQ(xtab[0], 0.25);
  EXPECT_EQ(xtab[1], 7.0);
  // Two columns of a quadratic in x extrapolate it exactly to x = 0.
  const double second[2] = {1.5 + 0.1, -2.5 + 0.1};
  PZEXTR(1, 0.1, second, yz, dy, 2, tab.data(), xtab.data());
  const double first[2] = {1.5 + 0.4, -2.5 + 0.4};
  PZEXTR(1, 0.4, first, yz, dy, 2, tab.data(), xtab.data());
  PZEXTR(2, 0.1, second, yz, dy, 2, tab.data(), xtab.data());
  EXPECT_NEAR(yz[0], 1.5, 1e-14);
  EXPECT_NEAR(yz[1], -2.5, 1e-14);
}

TEST(Odeint, ThreadsWithDifferentTolerancesKeepTheirOwnStepControl) {
  double rpar[4] = {1.0, 0.25, 3.0, 1.0};
  const double tolerances[2] = {1e-4, 1e-10};
  double serial[2][40];
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 40; ++p) {
      std::vector<double> xi = {0.0};
      Integrate(xi, 0.0, 0.05 * (p + 1), tolerances[t], 0.05 * (p + 1), 1e-12, 10000, testing::ReversibleDerivs, rpar);
      serial[t][p] = xi[0];
    }
  double parallel[2][40];
#pragma omp parallel for num_threads(2) schedule(static, 1)
  for (int t = 0; t < 2; ++t) {
    for (int p = 0; p < 40; ++p) {
      std::vector<double> xi = {0.0};
      Integrate(xi, 0.0, 0.05 * (p + 1), tolerances[t], 0.05 * (p + 1), 1e-12, 10000, testing::ReversibleDerivs, rpar);
      parallel[t][p] = xi[0];
    }
  }
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 40; ++p) EXPECT_EQ(parallel[t][p], serial[t][p]) << t << " " << p;
}

}  // namespace
}  // namespace brunvel
