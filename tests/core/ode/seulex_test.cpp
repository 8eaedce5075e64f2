// SEULEX: accuracy against closed forms and published reference values,
// every Jacobian and storage form on one linear problem, input and storage
// checks with their messages, error exits, and threads.
#include "core/ode/seulex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/text/fortran_format.h"
#include "core/ode/ode_messages.h"
#include "tests/core/ode/ode_test_problems.h"

namespace brunvel {
namespace {

using namespace ODE_INTEGRATORS;

// The work arrays and options of one call, as the kinetics sets them up.
struct SeulexCall {
  int32_t N = 1;
  FcnRoutine fcn = testing::DecayFcn;
  JacRoutine jac = nullptr;
  // IJAC = 1 asks for the analytic Jacobian, so a test sets either jac or IJAC = 0 before Run.
  // IMAS = 0 stands for the identity as mass matrix and IOUT = 0 for no solout calls, which is why
  // both pointers may stay null.
  int32_t IFCN = 0, ITOL = 0, IJAC = 1, MLJAC = 1, MUJAC = 0, IMAS = 0, MLMAS = 0, MUMAS = 0, IOUT = 0;
  MasRoutine mas = nullptr;
  SeulexSolout solout = nullptr;
  std::vector<double> rtol = {1e-6}, atol = {1e-18};
  std::vector<double> work = std::vector<double>(28758, 0.0);
  std::vector<int32_t> iwork = std::vector<int32_t>(317, 0);
  // The claimed lengths are kept apart from the vectors, so a test can claim too little storage
  // while the real buffers stay large. At N = 1 the integrator asks for only 90 and 34.
  int32_t lWork = 28758, lIWork = 317;
  double* rpar = nullptr;
  int32_t IDID = 0;
  double X = 0.0, H = 0.0;

  explicit SeulexCall(int32_t n) : N(n), MLJAC(n) {}

  // Integrates y in place from X to xend, with the whole interval as first trial step. The call
  // moves X along, so a second Run on the same object starts where the first ended unless X is set
  // back.
  void Run(std::vector<double>& y, double xend) {
    H = xend - X;
    SEULEX(N, fcn, IFCN, X, y.data(), xend, H, rtol.data(), atol.data(), ITOL, jac, IJAC, MLJAC, MUJAC, mas, IMAS,
           MLMAS, MUMAS, solout, IOUT, work.data(), lWork, iwork.data(), lIWork, rpar, nullptr, IDID);
  }
};

// Full storage runs column by column: row i, column j is at i + j * LDJAC. The leading dimension
// comes from the integrator and need not equal N.
void DecayJac(const int32_t& N, const double&, const double*, double* FJAC, const int32_t& LDJAC, double*, int32_t*) {
  for (int32_t j = 0; j < N; ++j)
    for (int32_t i = 0; i < N; ++i) FJAC[i + j * LDJAC] = i == j ? -1.0 : 0.0;
}

TEST(Seulex, DecayAndReversibleReactionMatchTheirClosedForms) {
  SeulexCall decay(1);
  decay.jac = DecayJac;
  std::vector<double> y = {1.0};
  decay.Run(y, 2.0);
  EXPECT_EQ(decay.IDID, 1);
  EXPECT_NEAR(y[0], std::exp(-2.0), 1e-6);
  EXPECT_GT(decay.iwork[16], 0);  // accepted steps
  EXPECT_EQ(decay.MLJAC, 1);      // full Jacobian: overwritten with NM1

  double rpar[4] = {1.0, 0.25, 3.0, 1.0};
  // With kf + kr = 4 the factor 1 - exp(-4t) is about 0.33, 0.98 and 1, so the times cover the
  // rise, the approach and the equilibrium extent (3 - 0.25) / 4 = 0.6875.
  for (double t : {0.1, 1.0, 5.0}) {
    SeulexCall reaction(1);
    reaction.fcn = testing::ReversibleFcn;
    reaction.jac = testing::ReversibleJac;
    reaction.rpar = rpar;
    reaction.atol = {1e-12 * 1e-6};
    std::vector<double> xi = {0.0};
    reaction.Run(xi, t);
    EXPECT_EQ(reaction.IDID, 1);
    EXPECT_NEAR(xi[0], testing::ReversibleExtent(rpar, t), 2e-6) << t;
  }
}

using testing::RobertsonFcn;

// The three rates sum to zero, so each column does too, and row 2 is minus the sum of rows 1 and
// 3. Those rows must be filled first, because the last two assignments read them back.
void RobertsonJac(const int32_t&, const double&, const double* y, double* J, const int32_t& ld, double*, int32_t*) {
  J[0] = -0.04;
  J[ld] = 1.0e4 * y[2];
  J[2 * ld] = 1.0e4 * y[1];
  J[2] = 0.0;
  J[2 + ld] = 6.0e7 * y[1];
  J[2 + 2 * ld] = 0.0;
  J[1] = 0.04;
  J[1 + ld] = -J[ld] - J[2 + ld];
  J[1 + 2 * ld] = -J[2 * ld];
}

TEST(Seulex, RobertsonKineticsMatchPublishedReferenceValues) {
  // Reference solution at t = 40 (Hairer and Wanner's test set).
  const double reference[3] = {0.7158270687193099, 9.185534764557338e-06, 0.2841637457458830};
  // First the analytic Jacobian, then difference quotients; both must reach the same reference
  // values.
  for (int32_t ijac : {1, 0}) {
    SeulexCall call(3);
    call.fcn = RobertsonFcn;
    call.jac = RobertsonJac;
    call.IJAC = ijac;
    call.rtol = {1e-9};
    // y2 is only about 9e-6 at the end and is checked to a relative 1e-6, that is to about 9e-12,
    // so the absolute tolerance has to lie well below that.
    call.atol = {1e-14};
    std::vector<double> y = {1.0, 0.0, 0.0};
    call.Run(y, 40.0);
    EXPECT_EQ(call.IDID, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i] / reference[i], 1.0, 1e-6) << i;
    // The right-hand side conserves the sum of the components, which starts at 1.
    EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-12);
  }
}

// y' = -diag(1, 2, 3) y in every storage form the driver offers.
void ThreeRatesFcn(const int32_t&, const double&, const double* y, double* f, double*, int32_t*) {
  for (int i = 0; i < 3; ++i) f[i] = -(i + 1.0) * y[i];
}
void ThreeRatesBandJac(const int32_t&, const double&, const double*, double* J, const int32_t& ld, double*, int32_t*) {
  // Lower and upper bandwidth 1: the diagonal is row 2.
  for (int j = 0; j < 3; ++j) {
    // Row i, column j is stored at i - j + 1 + j * ld, where the 1 is the upper bandwidth. This
    // layout holds only while MUJAC is 1.
    J[j * ld] = 0.0;
    J[1 + j * ld] = -(j + 1.0);
    J[2 + j * ld] = 0.0;
  }
}
void IdentityBandMass(const int32_t& n, double* M, const int32_t& ld, double*, int32_t*) {
  // With both mass bandwidths 0 a column holds a single entry, the diagonal.
  for (int j = 0; j < n; ++j) M[j * ld] = 1.0;
}
void IdentityFullMass(const int32_t& n, double* M, const int32_t& ld, double*, int32_t*) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) M[i + j * ld] = i == j ? 1.0 : 0.0;
}

TEST(Seulex, EveryJacobianAndMassFormSolvesTheSameProblem) {
  // MLJAC = 3 equals N and selects a full Jacobian, while 1 selects a band; the same holds for
  // MLMAS. The hessenberg flag goes to iwork[0].
  struct Form {
    const char* name;
    int32_t IJAC, MLJAC, IMAS, MLMAS, hessenberg;
    MasRoutine mas;
  };
  const Form forms[] = {
      {"full, difference quotients", 0, 3, 0, 0, 0, nullptr},
      {"band, difference quotients", 0, 1, 0, 0, 0, nullptr},
      {"band, analytic", 1, 1, 0, 0, 0, nullptr},
      {"Hessenberg", 0, 3, 0, 0, 1, nullptr},
      {"full Jacobian, band mass", 0, 3, 1, 0, 0, IdentityBandMass},
      {"band Jacobian, band mass", 1, 1, 1, 0, 0, IdentityBandMass},
      {"full Jacobian, full mass", 0, 3, 1, 3, 0, IdentityFullMass},
  };
  for (const Form& form : forms) {
    SeulexCall call(3);
    call.fcn = ThreeRatesFcn;
    // This routine writes the band layout, so a form with IJAC = 1 must also have MLJAC = 1. The
    // full forms use difference quotients instead.
    call.jac = ThreeRatesBandJac;
    call.IJAC = form.IJAC;
    call.MLJAC = form.MLJAC;
    call.MUJAC = 1;
    call.IMAS = form.IMAS;
    call.mas = form.mas;
    call.MLMAS = form.MLMAS;
    call.MUMAS = 0;
    call.iwork[0] = form.hessenberg;
    call.rtol = {1e-8};
    call.atol = {1e-12};
    std::vector<double> y = {1.0, 1.0, 1.0};
    call.Run(y, 1.0);
    EXPECT_EQ(call.IDID, 1) << form.name << ": " << SeulexMessageBuffer().trimmed();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], std::exp(-(i + 1.0)), 1e-7) << form.name << " " << i;
  }
}

TEST(Seulex, BadInputsAreReportedAndTheLastMessageStays) {
  struct Case {
    const char* expected;  // start of the buffer
    void (*spoil)(SeulexCall&);
  };
  // The messages count iWork from 1, the array from 0: iWork(2) is iwork[1]. Each entry spoils a
  // fresh call, so faults do not carry over to the next one.
  const Case cases[] = {
      {" WRONG INPUT iWork(2)=", [](SeulexCall& c) { c.iwork[1] = -1; }},
      {" CURIOUS INPUT iWork(3)=", [](SeulexCall& c) { c.iwork[2] = 2; }},
      {" CURIOUS INPUT iWork(4)=", [](SeulexCall& c) { c.iwork[3] = 5; }},
      {" CURIOUS INPUT iWork(5)=", [](SeulexCall& c) { c.iwork[4] = 2; }},
      {" CURIOUS INPUT iWork(6)=", [](SeulexCall& c) { c.iwork[5] = 2; }},
      {" CURIOUS INPUT FOR iWork(9,10)=", [](SeulexCall& c) { c.iwork[8] = -1; }},
      {"  UROUND=", [](SeulexCall& c) { c.work[0] = -1.0; }},
      {" Tolerances are too small", [](SeulexCall& c) { c.rtol = {1e-15}; }},  // exactly 10 * UROUND
      {" Tolerances(1) are too small",
       [](SeulexCall& c) {
         // ITOL = 1 makes the tolerances per component, hence the index in the message.
         c.ITOL = 1;
         c.atol = {0.0};
       }},
      {"Bandwidth of \"MAS\" not larger than bandwidth of \"JAC\"",
       [](SeulexCall& c) {
         c.IMAS = 1;
         c.MLJAC = 0;
         c.MUJAC = 0;
         c.MLMAS = 1;
         // With N = 1 a lower bandwidth of 1 would already mean a full matrix; two equations make
         // both matrices banded, so that their bandwidths are compared.
         c.N = 2;
         c.rtol = {1e-6};
       }},
      {" Insufficient storage for work, min. lWork=", [](SeulexCall& c) { c.lWork = 89; }},
      {" Insuff. storage for iWork, min. lIWork=", [](SeulexCall& c) { c.lIWork = 33; }},
      {" Insuff. storage for iWork, min. lIWork=",
       [](SeulexCall& c) {  // several faults: the last one stays
         // The input checks run on after a fault and each message replaces the one before. The
         // storage check for iWork comes last, whatever the order of the assignments here.
         c.iwork[2] = 2;
         c.iwork[1] = -1;
         c.lIWork = 1;
       }},
  };
  for (const Case& c : cases) {
    SeulexCall call(1);
    call.jac = DecayJac;
    c.spoil(call);
    // Two entries, because the bandwidth case raises N to 2.
    std::vector<double> y = {1.0, 1.0};
    call.Run(y, 1.0);
    EXPECT_EQ(call.IDID, -1) << c.expected;
    EXPECT_EQ(SeulexMessageBuffer().trimmed().rfind(c.expected, 0), 0u) << SeulexMessageBuffer().trimmed();
    // A refused call returns before the first step, with y and X as they were.
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(call.X, 0.0);
  }
  // The least storage itself is enough; the message names it.
  SeulexCall exact(1);
  exact.jac = DecayJac;
  // In numbers: 20 + 8 + 48 + 1 + 1 + 12 = 90.
  exact.lWork = 90;   // 20 + 8N + 4KM + N*LDJAC + NM1*LDE + N*KM with N = 1, KM = 12
  exact.lIWork = 34;  // 2N + KM + 20
  std::vector<double> y = {1.0};
  exact.Run(y, 1.0);
  EXPECT_EQ(exact.IDID, 1);
  exact.lWork -= 1;
  // The successful run left X at 1; without this the interval would be empty. The new y does not
  // matter, since the call is refused.
  exact.X = 0.0;
  exact.Run(y, 1.0);
  EXPECT_EQ(SeulexMessageBuffer().trimmed(),
            " Insufficient storage for work, min. lWork=" + FortranWrite("*", int32_t{90}));
}

// Leaves the return flag untouched, so the integration continues.
void KeepGoing(const int32_t&, const double&, const double&, double*, const double*, const int32_t&, const int32_t*,
               const int32_t&, const int32_t&, double*, int32_t*, int32_t&) {}

TEST(Seulex, DenseOutputWithoutComponentsStaysInsideTheLeastStorage) {
  SeulexCall call(1);
  call.jac = DecayJac;
  call.IOUT = 2;
  call.solout = KeepGoing;
  call.lWork = 90;
  call.lIWork = 34;
  call.work.assign(100, 0.0);
  call.iwork.assign(40, 0);
  // Marks the elements past the claimed lengths. A write beyond lWork or lIWork lands in real
  // memory but changes a mark, which the loops at the end detect.
  for (int k = 90; k < 100; ++k) call.work[static_cast<size_t>(k)] = 7.5;
  for (int k = 34; k < 40; ++k) call.iwork[static_cast<size_t>(k)] = 75;
  std::vector<double> y = {1.0};
  call.Run(y, 1.0);
  EXPECT_EQ(call.IDID, 1);
  EXPECT_NEAR(y[0], std::exp(-1.0), 1e-5);
  for (int k = 90; k < 100; ++k) EXPECT_EQ(call.work[static_cast<size_t>(k)], 7.5);
  for (int k = 34; k < 40; ++k) EXPECT_EQ(call.iwork[static_cast<size_t>(k)], 75);
}

TEST(Seulex, ContexHasNoDenseOutput) {
  EXPECT_EQ(CONTEX(3), 0.0);
  EXPECT_EQ(SeulexMessageBuffer().trimmed(), " NO DENSE OUTPUT AVAILABLE FOR COMP." + FortranWrite("*", int32_t{3}));
}

void StopAtOnce(const int32_t&, const double&, const double&, double*, const double*, const int32_t&, const int32_t*,
                const int32_t&, const int32_t&, double*, int32_t*, int32_t& IRTRN) {
  IRTRN = -1;
}

TEST(Seulex, ErrorExitsNameLocationDataAndStep) {
  SeulexCall limited(1);
  limited.jac = DecayJac;
  // Two steps are the limit, too few for this tolerance over an interval of 50. The limit comes
  // back as data1.
  limited.iwork[1] = 2;
  limited.rtol = {1e-10};
  limited.atol = {1e-10};
  std::vector<double> y = {1.0};
  limited.Run(y, 50.0);
  EXPECT_EQ(limited.IDID, -1);
  const std::string text = SeulexMessageBuffer().trimmed();
  EXPECT_EQ(text.rfind("SEULEX error at location 2 data1=2 nStep=2  x=", 0), 0u) << text;
  EXPECT_NE(text.find("D+"), std::string::npos);
  EXPECT_EQ(limited.iwork[15], 2);  // NSTEP stored

  SeulexCall stopped(1);
  stopped.jac = DecayJac;
  stopped.IOUT = 1;
  stopped.solout = StopAtOnce;
  y = {1.0};
  stopped.Run(y, 1.0);
  EXPECT_EQ(stopped.IDID, -1);
  // data1 is the flag set by StopAtOnce. nStep=0 shows that solout is called before the first
  // step, so y still has its start value.
  EXPECT_EQ(SeulexMessageBuffer().trimmed().rfind("SEULEX error at location 1 data1=-1 nStep=0  x=", 0), 0u);
  EXPECT_EQ(y[0], 1.0);
}

using testing::NanFcn;

// A finite Jacobian, so that the NaN enters through the right-hand side alone.
void ZeroJac(const int32_t&, const double&, const double*, double* J, const int32_t&, double*, int32_t*) { J[0] = 0; }

TEST(Seulex, ANanRightHandSideEndsTheCall) {
  SeulexCall call(1);
  call.fcn = NanFcn;
  call.jac = ZeroJac;
  std::vector<double> y = {1.0};
  call.Run(y, 1.0);
  EXPECT_EQ(call.IDID, -1);
  EXPECT_EQ(SeulexMessageBuffer().trimmed().rfind("SEULEX error at location ", 0), 0u);
}

TEST(Seulex, ThreadsWithDifferentTolerancesAndStructuresKeepTheirOwnState) {
  // Every call owns its arrays, so the threads can only disturb each other through state kept
  // inside the integrator.
  auto integrate = [](int t, int p) {
    SeulexCall call(3);
    call.fcn = ThreeRatesFcn;
    call.jac = ThreeRatesBandJac;
    call.MLJAC = t == 0 ? 1 : 3;  // band on one thread, full on the other
    call.MUJAC = 1;
    call.IJAC = t == 0 ? 1 : 0;
    call.rtol = {t == 0 ? 1e-4 : 1e-10};
    call.atol = {1e-12};
    std::vector<double> y = {1.0, 1.0, 1.0};
    call.Run(y, 0.1 * (p + 1));
    return y[2];
  };
  // The static schedule with chunk 1 gives each of two threads one value of t, so the band and the
  // full runs overlap.
  double serial[2][30], parallel[2][30];
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) serial[t][p] = integrate(t, p);
#pragma omp parallel for num_threads(2) schedule(static, 1)
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) parallel[t][p] = integrate(t, p);
  // Exact equality is intended: the same arithmetic gives the same bits, and a tolerance or
  // structure taken from the other thread would change the steps.
  for (int t = 0; t < 2; ++t)
    for (int p = 0; p < 30; ++p) EXPECT_EQ(parallel[t][p], serial[t][p]);
}

}  // namespace
}  // namespace brunvel
