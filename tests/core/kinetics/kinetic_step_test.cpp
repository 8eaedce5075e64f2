// The kinetics step: its dispatch, the numerical path with every integrator
// against exact solutions, stiff problems, failures and their reports, and
// the equilibrium path against the equilibrium calculation.
#include "core/kinetics/kinetic_step.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/chemistry/equilibrium_calc.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/objective_records.h"
#include "core/data/services/unit_table.h"
#include "core/kinetics/kinetic_status.h"
#include "tests/core/kinetics/kinetic_models.h"
#include "tests/support/fit_status_line.h"

namespace {

using namespace KINETICSTEPMODULE;
using namespace kinetic_test;

constexpr int32_t kStepRun = 2;

struct StepResult {
  int32_t flag = -1;
  double ratio = -1.0;
  int32_t errors = -1;
};

StepResult Step(double dt, int32_t n, const KineticMethodPair& methods, int32_t caller = 250,
                const int32_t* promote = nullptr, const KineticIntegratorLimits* limits = nullptr) {
  StepResult r;
  const KineticSlab slab{&Conc()(0, 1), brunvel::kMaxRadialIndex + 1};
  KINETICSTEP(kStepRun, dt, slab, {Totals()(1, 1), Totals()(1, 2)}, n, methods, caller, r.flag, r.ratio, r.errors,
              promote, limits);
  return r;
}

int32_t Good() { return OBJECTIVE::RunSimStats(kStepRun).GOOD.load(); }

// n points of an isomer model with different starting mixtures.
void IsomerPoints(int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    SetMolar(i, 1, 1e-6 * i);
    SetMolar(i, 2, 3e-6 / i);
  }
}

double IsomerExact(int32_t i, double kf, double kr, double dt) {
  const double A0 = 1e-6 * i, T = A0 + 3e-6 / i;
  const double Aeq = kr * T / (kf + kr);
  return Aeq + (A0 - Aeq) * std::exp(-(kf + kr) * dt);
}

TEST(KineticStep, EveryIntegratorMatchesTheIsomerRelaxation) {
  const double kf = 0.8, kr = 0.3, dt = 2.5;
  // (method pair, analytic model): the closed form, the Bulirsch-Stoer driver
  // (method 2, and method 1 without a closed form), SEULEX and DOP853.
  struct Case {
    int32_t first, model;
  };
  for (const Case& c : {Case{2, 1}, Case{2, 0}, Case{1, 0}, Case{4, 0}, Case{5, 0}}) {
    IsomerModel(kf, kr);
    Controls(1e-10);
    OneGroup(c.model);
    IsomerPoints(5);
    const int32_t goodBefore = Good();
    const StepResult r = Step(dt, 5, Methods(c.first, 1));
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.errors, 0);
    for (int32_t i = 1; i <= 5; ++i) {
      const double T = 1e-6 * i + 3e-6 / i;
      EXPECT_NEAR(Molar(i, 1), IsomerExact(i, kf, kr, dt), 1e-8 * T) << c.first << "/" << c.model << " point " << i;
      EXPECT_NEAR(Molar(i, 1) + Molar(i, 2), T, 1e-15 * T);  // mass kept to rounding
    }
    if (c.model == 0) {
      EXPECT_GT(Good(), goodBefore) << c.first;
    }
  }
}

TEST(KineticStep, DispatchFollowsMethodModelAndPromoteFlag) {
  // A + B ⇌ P over 10 s: the kinetic result (closed form or any integrator,
  // which agree) or the equilibrium (P/(A·B) = kf/kr).
  enum class Result { Kinetic, Equilibrium };
  struct Case {
    int32_t model, first, second, promote;  // promote −1: absent
    int32_t flag;
    bool integrated;
    Result result;
  };
  const Case cases[] = {
      {5, 4, 1, -1, 0, false, Result::Kinetic},     // the closed form serves (4, 1)
      {5, 4, 1, 0, 0, false, Result::Kinetic},      // promote 0 keeps model 5
      {5, 4, 1, 1, 1, false, Result::Equilibrium},  // promoted to model 6
      {6, 4, 1, -1, 1, false, Result::Equilibrium},
      {5, 4, 2, -1, 0, true, Result::Kinetic},      // slot 2 names an integrator
      {0, 4, 1, -1, 0, true, Result::Kinetic},      // no closed form: SEULEX
      {0, 1, 1, -1, 0, true, Result::Kinetic},      // method 1 without a model: Bulirsch-Stoer
      {7, 2, 1, -1, 0, true, Result::Kinetic},      // an odd model without a closed form
      {0, 3, 1, -1, 1, false, Result::Equilibrium}, // method 3: the equilibrium calculation
  };
  AssociationKineticModel(2e4, 0.05);
  equilibrium_test::TablesBuild();
  Controls(1e-10);
  OneGroup(5);
  SetMolar(1, 1, 6e-6);
  SetMolar(1, 2, 4e-6);
  SetMolar(1, 3, 1e-6);
  static KineticConcentrations start;  // large: static, like the slab
  start = Conc();
  Step(10.0, 1, Methods(2, 1));
  const double kinetic = Molar(1, 3);
  for (const Case& c : cases) {
    OneGroup(c.model);
    Conc() = start;
    const int32_t good = Good();
    const StepResult r = Step(10.0, 1, Methods(c.first, c.second), 100, c.promote < 0 ? nullptr : &c.promote);
    EXPECT_EQ(r.flag, c.flag) << c.model << " (" << c.first << "," << c.second << ") " << c.promote;
    EXPECT_EQ(Good() > good, c.integrated) << c.model << " (" << c.first << "," << c.second << ")";
    if (c.result == Result::Kinetic) {
      EXPECT_NEAR(Molar(1, 3), kinetic, 1e-8 * kinetic) << c.model << " (" << c.first << "," << c.second << ")";
    } else {
      EXPECT_NEAR(Molar(1, 3) / (Molar(1, 1) * Molar(1, 2)), 4e5, 1e-7 * 4e5) << c.model;
    }
  }
}

TEST(KineticStep, NoGroupsAndTheAllAtEquilibriumFlag) {
  IsomerModel(0.8, 0.3);
  KINETICS::NRXNGROUPS = 0;
  IsomerPoints(2);
  const int64_t calls = KINSTEPCALLS.load();
  const StepResult r = Step(1.0, 2, Methods(2, 1));
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(KINSTEPCALLS.load(), calls + 1);
  EXPECT_DOUBLE_EQ(Molar(2, 1), 2e-6);

  // Two groups: 1 only when both end at equilibrium.
  KINETICS::NRXNGROUPS = 2;
  KINETICS::GROUPMETHSLOT(1) = KINETICS::GROUPMETHSLOT(2) = 2;
  KINETICS::KINETICANALYTICMODEL(1) = 2;
  KINETICS::KINETICANALYTICMODEL(2) = 1;
  EXPECT_EQ(Step(1.0, 2, Methods(2, 1)).flag, 0);
  KINETICS::KINETICANALYTICMODEL(2) = 2;
  EXPECT_EQ(Step(1.0, 2, Methods(2, 1)).flag, 1);
}

TEST(KineticStep, CallerCodesChooseTheErrorColumn) {
  struct Case {
    int32_t caller, column;
  };
  for (const Case& c : {Case{0, 1}, Case{100, 1}, Case{101, 1}, Case{199, 1}, Case{200, 2}, Case{299, 2},
                        Case{300, 3}, Case{412, 3}, Case{500, 3}, Case{999, 3}, Case{-5, 1}})
    EXPECT_EQ(KineticCallerColumn(c.caller), c.column) << c.caller;
}

TEST(KineticStep, StiffProblemMovesFromDop853ToSeulex) {
  // A ⇌ B relaxing in 1e-8 s over a 50 s step: an explicit method would need
  // far more steps than it is allowed; DOP853 reports stiffness and SEULEX
  // finishes the point and the rest.
  const double kf = 6e7, kr = 2e7, dt = 50.0;
  IsomerModel(kf, kr);
  Controls(1e-8);
  OneGroup(0);
  IsomerPoints(4);
  const StepResult r = Step(dt, 4, Methods(5, 1));
  EXPECT_EQ(r.errors, 0);
  for (int32_t i = 1; i <= 4; ++i) {
    const double T = 1e-6 * i + 3e-6 / i;
    EXPECT_NEAR(Molar(i, 1), IsomerExact(i, kf, kr, dt), 1e-7 * T) << i;
  }
}

TEST(KineticStep, HiresBySeulexMatchesTheReferenceSolution) {
  // HIRES (Test Set for IVP Solvers) as mass-action reactions of species y1..y8.
  equilibrium_test::ModelClear(8, 15, 1);
  AddReaction(1, {{1, -1}, {2, 1}}, 1.71, 0);
  AddReaction(2, {{2, -1}, {1, 1}}, 0.43, 0);
  AddReaction(3, {{2, -1}, {4, 1}}, 8.32, 0);
  AddReaction(4, {{3, -1}, {1, 1}}, 8.32, 0);
  AddReaction(5, {{3, -1}, {4, 1}}, 1.71, 0);
  AddReaction(6, {{4, -1}, {3, 1}}, 0.43, 0);
  AddReaction(7, {{4, -1}, {6, 1}}, 0.69, 0);
  AddReaction(8, {{5, -1}, {3, 1}}, 0.035, 0);
  AddReaction(9, {{5, -1}, {6, 1}}, 1.71, 0);
  AddReaction(10, {{6, -1}, {5, 1}}, 0.43, 0);
  AddReaction(11, {{6, -1}, {8, -1}, {7, 1}}, 280.0, 0);
  AddReaction(12, {{7, -1}, {8, 1}, {6, 1}}, 0.69, 0);
  AddReaction(13, {{7, -1}, {8, 1}, {5, 1}}, 0.43, 0);
  AddReaction(14, {{7, -1}, {8, 1}}, 0.69, 0);
  AddReaction(15, {{1, 1}}, 0.0007, 0);  // the constant source
  Controls(1e-11);
  OneGroup(0);
  const double y0[8] = {1, 0, 0, 0, 0, 0, 0, 0.0057};
  for (int32_t s = 1; s <= 8; ++s) SetMolar(1, s, y0[s - 1]);
  const StepResult r = Step(321.8122, 1, Methods(4, 1));
  EXPECT_EQ(r.errors, 0);
  const double reference[8] = {0.7371312573325668e-3, 0.1442485726316185e-3, 0.5888729740967575e-4,
                               0.1175651343283149e-2, 0.2386356198831331e-2, 0.6238968252742796e-2,
                               0.2849998395185769e-2, 0.2850001604814231e-2};
  for (int32_t s = 1; s <= 8; ++s) EXPECT_NEAR(Molar(1, s), reference[s - 1], 1e-6 * reference[s - 1]) << s;
}

TEST(KineticStep, TooSmallAStepLimitCountsOneErrorPerPointAndReports) {
  KINETICS::KINTERRORCOUNT.fill(0);  // as a fit starts: the counts below are this test's own
  IsomerModel(0.8, 0.3);
  Controls(1e-10);
  OneGroup(0);
  IsomerPoints(3);
  FITSTATUS::FITSTATUSLINE(4, std::string(70, 'x'), false);
  const KineticIntegratorLimits tight{1e-14, 1};
  const StepResult r = Step(2.5, 3, Methods(2, 1), 250, nullptr, &tight);
  EXPECT_EQ(r.errors, 3);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(2, 2), 3);
  const std::string line = brunvel::testing::FitStatusLine(4);
  EXPECT_EQ(line.substr(0, 65), std::string(65, 'x'));
  EXPECT_EQ(line.find("Kinetic integrator error 2 Too many steps in ODE integrator    "), 65u);
  EXPECT_NE(line.find("  Total errors: Eq 0,0     Cl 0,3"), std::string::npos);
  // Every point still holds what the integrator left and keeps its mass.
  for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(Molar(i, 1) + Molar(i, 2), 1e-6 * i + 3e-6 / i, 1e-20);
  // The record's own limit serves without the override.
  KINETICS::AKIN.MAXKINTSTEPS = 1;
  EXPECT_EQ(Step(2.5, 3, Methods(2, 1), 150).errors, 3);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(2, 1), 3);
  const KineticIntegratorLimits loose{1e-14, 100000};
  EXPECT_EQ(Step(2.5, 3, Methods(2, 1), 150, nullptr, &loose).errors, 0);
}

TEST(KineticStep, EquilibriumPathEqualsTheEquilibriumCalculationPerPoint) {
  DimerKineticModel(3e4, 0.02);
  equilibrium_test::TablesBuild();
  OneGroup(0);
  for (int32_t i = 1; i <= 4; ++i) {
    SetMolar(i, 1, 2e-6 * i);
    SetMolar(i, 2, 1e-6);
  }
  const StepResult r = Step(0.0, 4, Methods(3, 1), 400);
  EXPECT_EQ(r.flag, 1);
  for (int32_t i = 1; i <= 4; ++i) {
    // The test's own solve of the same point.
    EQUILIBRIUMSOLVERS::EQCONCIN(1, 5) = EQUILIBRIUMSOLVERS::EQCONCOUT(1, 5) = 2e-6 * i;
    EQUILIBRIUMSOLVERS::EQCONCIN(2, 5) = EQUILIBRIUMSOLVERS::EQCONCOUT(2, 5) = 1e-6;
    int32_t status = -1;
    EQUILIBRIUMSOLVERS::EQUILIBRIUMCALC(5, 20000000, 1, 0, nullptr, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(Molar(i, 1), EQUILIBRIUMSOLVERS::EQCONCOUT(1, 5), 1e-12 * Molar(i, 1));
    EXPECT_NEAR(Molar(i, 2), EQUILIBRIUMSOLVERS::EQCONCOUT(2, 5), 1e-12 * Molar(i, 2));
    EXPECT_NEAR(Molar(i, 2) / (Molar(i, 1) * Molar(i, 1)), 3e4 / 0.02, 1e-8 * 1.5e6);
  }
}

TEST(KineticStep, EquilibriumCheckWritesOnlyWhatFails) {
  DimerKineticModel(3e4, 0.02);
  const std::string path = ::testing::TempDir() + "kinetics_check_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "check"), 0);
  // A = 1e-6, B = K·A² = 1.5e-6: at equilibrium; mass 1e-6·3e4 + 1.5e-6·6e4 = 0.12 g/L.
  double c[2] = {1e-6, 1.5e-6};
  EQUILIBRIUMCHECK(31, 7, c, 0.12);
  c[1] = 1.6e-6;
  EQUILIBRIUMCHECK(31, 8, c, 0.12);
  UNITTABLE::UNIT_CLOSE(31);
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[400] = {};
  const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  const std::string text(buffer, got);
  EXPECT_EQ(text.substr(0, 6), "     8");
  EXPECT_EQ(text.find("     7"), std::string::npos);
  EXPECT_NE(text.find("1.60000000E+06"), std::string::npos);  // the quotient
}

}  // namespace
