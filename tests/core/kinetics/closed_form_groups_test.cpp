// The closed-form group solutions, through the kinetics step: exact kinetics
// against the test's own solutions of the rate laws, equilibrium forms
// against their mass-action laws and conservation, and the self-association
// forms against their conservation equations.
#include "core/kinetics/closed_form_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/data/records/fit_status.h"
#include "core/data/records/self_association_records.h"
#include "tests/core/kinetics/kinetic_models.h"
#include "tests/support/fit_status_line.h"

namespace {

using namespace KINETICSTEPMODULE;
using namespace kinetic_test;

// The self-association results are stored per run, so the tests must read CONCNMER and
// CONCTOTALNMER back at the same run that they pass to KINETICSTEP.
constexpr int32_t kRun = 3;

// One step of the closed form of the group's model (method pair (2, 1)).
int32_t Step(double dt, int32_t n, const int32_t* promote = nullptr) {
  // Starts at a value that no test expects, so a step that leaves the flag unset fails. The tests
  // expect 0 after a kinetic form and 1 after an equilibrium form or a promoted group.
  int32_t flag = -1;
  double ratio = 0.0;
  KINETICSTEP(kRun, dt, Conc(), Totals(), n, Methods(2, 1), 250, flag, ratio, promote);
  return flag;
}

// Classical RK4 of dy/dt = f(y) for one scalar.
double Rk4(const std::function<double(double)>& f, double y, double t, int steps) {
  const double h = t / steps;
  for (int i = 0; i < steps; ++i) {
    const double k1 = f(y), k2 = f(y + h / 2 * k1), k3 = f(y + h / 2 * k2), k4 = f(y + h * k3);
    y += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
  }
  return y;
}

// Adds mass concentrations rather than molar ones, because moles are not conserved when two
// molecules join into one. With nSpecies = 3 a two-species model also includes column 3, which is
// harmless as long as the step leaves that column alone.
double MassOf(int32_t i, int32_t nSpecies) {
  double m = 0.0;
  for (int32_t s = 1; s <= nSpecies; ++s) m += Conc()(i, s);
  return m;
}

// The three points start from pure A, pure B and a mixture, so relaxation is tested from both
// sides of equilibrium. At point 2, T = 2e-5 and Aeq = 0.3 · 2e-5 / 1.1 = 5.45e-6; after 1.7 s the
// deviation has shrunk by exp(−1.87) = 0.154, which leaves A = 4.61e-6.
TEST(ClosedForms, IsomerRelaxesExactlyAndTheEquilibriumFormMeetsK) {
  const double kf = 0.8, kr = 0.3, dt = 1.7;
  IsomerModel(kf, kr);
  OneGroup(1);
  const double A0[3] = {1e-5, 0.0, 3e-6}, B0[3] = {0.0, 2e-5, 7e-6};
  for (int32_t i = 1; i <= 3; ++i) {
    SetMolar(i, 1, A0[i - 1]);
    SetMolar(i, 2, B0[i - 1]);
  }
  EXPECT_EQ(Step(dt, 3), 0);
  for (int32_t i = 1; i <= 3; ++i) {
    const double T = A0[i - 1] + B0[i - 1];
    const double Aeq = kr * T / (kf + kr);
    EXPECT_NEAR(Molar(i, 1), Aeq + (A0[i - 1] - Aeq) * std::exp(-(kf + kr) * dt), 1e-15 * T);
    EXPECT_NEAR(Molar(i, 1) + Molar(i, 2), T, 1e-20);
  }
  // Promoted, the same group is put at equilibrium: B/A = K.
  const int32_t promote = 1;
  EXPECT_EQ(Step(dt, 3, &promote), 1);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(Molar(i, 2) / Molar(i, 1), kf / kr, 1e-12);
  // kf + kr = 0 leaves the point alone.
  IsomerModel(0.0, 0.0);
  // With both constants zero, the equilibrium share kr / (kf + kr) would be 0 / 0, so a missing
  // guard would show up here as a NaN.
  SetMolar(1, 1, 4e-6);
  SetMolar(1, 2, 1e-6);
  Step(dt, 1);
  EXPECT_DOUBLE_EQ(Molar(1, 1), 4e-6);
}

// (model, kf, kr) of the three schemes; the equilibrium laws and totals the
// test checks for each.
struct Scheme {
  // Odd numbers are the kinetic forms and the following even number is the equilibrium form of the
  // same scheme: 1 and 2 isomerization, 3 and 4 dimerization, 5 and 6 association. The tests rely
  // on this parity.
  int32_t model;
  double kf, kr;
};

void SchemeModel(const Scheme& s) {
  if (s.model <= 2) IsomerModel(s.kf, s.kr);
  else if (s.model <= 4) DimerKineticModel(s.kf, s.kr);
  else AssociationKineticModel(s.kf, s.kr);
  OneGroup(s.model);
  SetMolar(1, 1, 6e-6);
  SetMolar(1, 2, 4e-6);
  if (s.model >= 5) SetMolar(1, 3, 1e-6);
}

// The mass-action quotient of the scheme at point 1 and its conserved totals.
double Quotient(int32_t model) {
  if (model <= 2) return Molar(1, 2) / Molar(1, 1);
  if (model <= 4) return Molar(1, 2) / (Molar(1, 1) * Molar(1, 1));
  return Molar(1, 3) / (Molar(1, 1) * Molar(1, 2));
}

// Both kinds of form must end at the same mass-action quotient. An equilibrium form gets there
// with a step of zero length. A kinetic form is given 1e8 s: the smallest kr is 0.02 per second,
// so at least 2e6 relaxation times pass and nothing of the starting state remains.
TEST(ClosedForms, EquilibriumFormsMeetTheirLawsAndKineticFormsApproachThem) {
  for (const Scheme& s : {Scheme{2, 0.8, 0.3}, Scheme{4, 3e4, 0.02}, Scheme{6, 2e4, 0.05}, Scheme{1, 0.8, 0.3},
                          Scheme{3, 3e4, 0.02}, Scheme{5, 2e4, 0.05}}) {
    SchemeModel(s);
    const double mass = MassOf(1, 3);
    // Species 1, free and bound in the complex, must stay at 6e-6 + 1e-6 = 7e-6. For the other
    // schemes the value is a placeholder that is not checked.
    const double monomerUnits = s.model <= 4 ? 0.0 : Molar(1, 1) + Molar(1, 3);
    const bool equilibriumForm = s.model % 2 == 0;
    EXPECT_EQ(Step(equilibriumForm ? 0.0 : 1e8, 1), equilibriumForm ? 1 : 0) << s.model;
    EXPECT_NEAR(Quotient(s.model), s.kf / s.kr, 1e-9 * s.kf / s.kr) << s.model;
    EXPECT_NEAR(MassOf(1, 3), mass, 1e-14 * mass) << s.model;
    if (s.model >= 5) {
      EXPECT_NEAR(Molar(1, 1) + Molar(1, 3), monomerUnits, 1e-20) << s.model;
    }
  }
}

TEST(ClosedForms, DimerAndAssociationMatchRk4OfTheirRateLaws) {
  struct Case {
    int32_t model;
    double kf, kr, A, B, P;
  };
  const double dt = 40.0;
  // Besides the general case, each scheme runs with one constant at zero, where the rate law
  // changes its form. Model 5 also runs with equal reactants and kr = 0: the two roots of its
  // quadratic then coincide, and a formula that divides by their difference would fail.
  for (const Case& c : {Case{3, 2e4, 0.03, 8e-6, 2e-6, 0}, Case{3, 2e4, 0.0, 8e-6, 2e-6, 0},
                        Case{3, 0.0, 0.03, 8e-6, 2e-6, 0}, Case{5, 1.5e4, 0.02, 6e-6, 3e-6, 1e-6},
                        Case{5, 1.5e4, 0.0, 6e-6, 3e-6, 1e-6}, Case{5, 1.5e4, 0.0, 5e-6, 5e-6, 1e-6},
                        Case{5, 0.0, 0.02, 6e-6, 3e-6, 1e-6}}) {
    if (c.model == 3) DimerKineticModel(c.kf, c.kr);
    else AssociationKineticModel(c.kf, c.kr);
    OneGroup(c.model);
    SetMolar(1, 1, c.A);
    SetMolar(1, 2, c.B);
    if (c.model == 5) SetMolar(1, 3, c.P);
    Step(dt, 1);
    if (c.model == 3) {
      const double T = c.A + 2 * c.B;
      // kf counts dimers formed, so B gains kf·A² while A loses twice that, and A = T − 2B. The
      // step is 40 / 20000 = 0.002 s against a fastest rate of about 0.7 per second, which keeps
      // the RK4 error far below the 1e-10 tolerance.
      const double B = Rk4([&](double b) { return c.kf * (T - 2 * b) * (T - 2 * b) - c.kr * b; }, c.B, dt, 20000);
      EXPECT_NEAR(Molar(1, 2), B, 1e-10 * T) << c.kf << " " << c.kr;
      EXPECT_NEAR(Molar(1, 1), T - 2 * B, 1e-10 * T);
    } else {
      // p − c.P is the amount converted since the start. Both reactants fall by it, so the product
      // already present at the start must not be subtracted from them.
      const double P = Rk4([&](double p) { return c.kf * (c.A - (p - c.P)) * (c.B - (p - c.P)) - c.kr * p; }, c.P, dt,
                           20000);
      EXPECT_NEAR(Molar(1, 3), P, 1e-10 * c.A) << c.kf << " " << c.kr << " " << c.B;
      EXPECT_NEAR(Molar(1, 1), c.A - (P - c.P), 1e-10 * c.A);
    }
  }
}

TEST(ClosedForms, LimitingConstants) {
  // Model 2 with K = 0 puts everything into species 1; model 4 likewise.
  IsomerModel(0.0, 1.0);
  OneGroup(2);
  SetMolar(1, 1, 1e-6);
  SetMolar(1, 2, 2e-6);
  Step(0.0, 1);
  EXPECT_NEAR(Molar(1, 1), 3e-6, 1e-21);
  EXPECT_EQ(Molar(1, 2), 0.0);
  DimerKineticModel(0.0, 1.0);
  OneGroup(4);
  SetMolar(1, 1, 1e-6);
  SetMolar(1, 2, 2e-6);
  Step(0.0, 1);
  // Each dimer gives back two monomers: 1e-6 + 2 · 2e-6 = 5e-6.
  EXPECT_NEAR(Molar(1, 1), 5e-6, 1e-21);
  EXPECT_EQ(Molar(1, 2), 0.0);
  // Model 6: kr = 0 uses up the scarcer reactant (species 1 when equal); kf = 0 dissociates P.
  struct Case {
    double kf, kr, A, B, P, A1, B1, P1;
  };
  // In the first case 2e-6 of species 1 reacts completely, leaving 5e-6 − 2e-6 = 3e-6 of species 2
  // and 1e-6 + 2e-6 = 3e-6 of product. With kr = 0 the ratio kf / kr does not exist, so these
  // limits need a branch of their own.
  for (const Case& c : {Case{1e4, 0, 2e-6, 5e-6, 1e-6, 0, 3e-6, 3e-6}, Case{1e4, 0, 5e-6, 2e-6, 1e-6, 3e-6, 0, 3e-6},
                        Case{1e4, 0, 2e-6, 2e-6, 1e-6, 0, 0, 3e-6}, Case{0, 1, 2e-6, 5e-6, 1e-6, 3e-6, 6e-6, 0}}) {
    AssociationKineticModel(c.kf, c.kr);
    OneGroup(6);
    SetMolar(1, 1, c.A);
    SetMolar(1, 2, c.B);
    SetMolar(1, 3, c.P);
    Step(0.0, 1);
    EXPECT_NEAR(Molar(1, 1), c.A1, 1e-20);
    EXPECT_NEAR(Molar(1, 2), c.B1, 1e-20);
    EXPECT_NEAR(Molar(1, 3), c.P1, 1e-20);
  }
}

// Ratios of 1 give every association step the same constant K, which is what makes the chain
// isodesmic. A test that wants another chain changes KRATIO after this call, since the call
// overwrites it.
void IsodesmicRecords(double K, int32_t maxNmers) {
  equilibrium_test::ModelClear(1, 1, 1);
  KINETICS::KEQ(1) = K;
  COMMON_SPECIES::MOLARMASS(1) = 4e4;
  SELFASSOCINFO::MAXNMERS(1) = maxNmers;
  for (int32_t n = 1; n <= maxNmers; ++n) SELFASSOCINFO::KRATIO(n, 1) = 1.0;
}

TEST(ClosedForms, RatioTableIsodesmicConservesTheTotalExactly) {
  IsodesmicRecords(2e5, 300);
  OneGroup(10);
  const double CT = 0.4;  // g/L: 1e-5 M of monomer units
  Totals()(1, 1) = CT;
  EXPECT_EQ(Step(0.0, 1), 1);
  double mass = 0.0, molarUnits = 0.0;
  // The exact monomer is known here: K·y / (1 − K·y)² = 2e5 · 1e-5 = 2 gives K·y = 0.5, so y =
  // 2.5e-6. The molar terms then halve with each n, and the cut at 300 loses nothing measurable.
  const double y = SELFASSOCINFO::CONCNMER(1, 1, kRun) / 4e4;
  double nmer = y;  // K^(n−1)·y^n
  for (int32_t n = 1; n <= 300; ++n) {
    mass += SELFASSOCINFO::CONCNMER(n, 1, kRun);
    molarUnits += n * nmer;
    nmer *= 2e5 * y;
  }
  // The two checks differ in strictness. The stored masses must add up to the total almost to the
  // last bit, whereas the units rebuilt from the monomer alone depend on the root, which is
  // allowed a relative error of 1e-9.
  EXPECT_NEAR(mass, CT, 1e-15 * CT);
  EXPECT_NEAR(molarUnits, 1e-5, 1e-14);  // the monomer solves the conservation polynomial
  EXPECT_EQ(SELFASSOCINFO::SIGNMERS(1), 300);
  EXPECT_EQ(SELFASSOCINFO::CONCTOTALNMER(1, kRun), CT);
}

TEST(ClosedForms, UnbracketedRootLeavesTheRowsAndCountsAnError) {
  IsodesmicRecords(2e5, 10);
  SELFASSOCINFO::KRATIO(2, 1) = -1e6;  // a conservation polynomial without a root in [0, x]
  OneGroup(10);
  // A marker value in every row shows whether the failed step wrote anything. 0.125 is exact in
  // binary, so the comparison below can demand equality.
  for (int32_t n = 1; n <= 10; ++n) SELFASSOCINFO::CONCNMER(n, 1, kRun) = 0.125;
  Totals()(1, 1) = 0.4;
  Step(0.0, 1);
  for (int32_t n = 1; n <= 10; ++n) EXPECT_EQ(SELFASSOCINFO::CONCNMER(n, 1, kRun), 0.125);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(3, 2), 1);
  EXPECT_NE(brunvel::testing::FitStatusLine(4).find("Self-association root error 3"), std::string::npos);
}

TEST(ClosedForms, IsodesmicQuadraticRootConservesTheMassTotal) {
  IsodesmicRecords(2e5, 400);
  OneGroup(8);
  Totals()(1, 1) = 0.4;
  Step(0.0, 1);
  double mass = 0.0;
  // Only the mass sum is tested here, not the monomer root itself; K and the total are those of
  // the ratio-table test.
  for (int32_t n = 1; n <= 400; ++n) mass += SELFASSOCINFO::CONCNMER(n, 1, kRun);
  EXPECT_NEAR(mass, 0.4, 1e-14);
  EXPECT_EQ(SELFASSOCINFO::CONCTOTALNMER(1, kRun), 0.4);
}

TEST(ClosedForms, TwoComponentSelfAssociationMeetsItsConservation) {
  KINETICS::KINTERRORCOUNT.fill(0);  // as a fit starts: the counts below are this test's own
  equilibrium_test::ModelClear(3, 3, 2);
  const double K1 = 1e4, KH = 1e6, K3 = 2e4;
  KINETICS::KEQ(1) = K1;
  KINETICS::KEQ(2) = KH;
  KINETICS::KEQ(3) = K3;
  COMMON_SPECIES::MOLARMASS(1) = 3e4;
  COMMON_SPECIES::MOLARMASS(2) = 5e4;
  COMMON_SPECIES::MOLARMASS(3) = 8e4;
  for (int32_t s = 1; s <= 2; ++s) {
    SELFASSOCINFO::MAXNMERS(s) = 50;
    SELFASSOCINFO::EPSNMER(s) = 1e-12;
  }
  OneGroup(12);
  Totals()(1, 1) = 0.3;  // 1e-5 M
  Totals()(1, 2) = 0.2;  // 4e-6 M
  int32_t flag = 0;
  double ratio = 0.0;
  // Calls the step directly instead of through Step, because the ratio it returns is checked as
  // well.
  KINETICSTEP(kRun, 0.0, Conc(), Totals(), 1, Methods(2, 1), 100, flag, ratio);
  EXPECT_EQ(flag, 1);
  const double a = SELFASSOCINFO::CONCNMER(1, 1, kRun) / 3e4;
  // The second chain is built from the 1:1 complex, hence the division by 8e4 = 3e4 + 5e4. Free
  // component 2 follows from the binding law as b / (KH·a).
  const double b = SELFASSOCINFO::CONCNMER(1, 2, kRun) / 8e4;
  const double T1 = 1e-5, T2 = 4e-6;
  const double v = 1 - K1 * a, u = 1 - K3 * b;
  // A chain with free unit a holds a / (1 − K1·a)² units in total. Component 1 is also bound in
  // the complex, in the same amount as component 2, which is T2 less its free part.
  EXPECT_NEAR(a / (v * v) + T2 - b / (KH * a), T1, 1e-9 * T1);
  EXPECT_NEAR(b / (u * u) + b / (KH * a), T2, 1e-9 * T2);
  // The returned ratio is the free component 2 as a mass concentration, hence the factor 5e4.
  EXPECT_DOUBLE_EQ(ratio, b / (a * KH) * 5e4);
  // The mass of an n-mer goes as n·K1^(n−1)·a^n, so trimer over dimer is 3·K1·a / 2.
  EXPECT_NEAR(SELFASSOCINFO::CONCNMER(3, 1, kRun),
              SELFASSOCINFO::CONCNMER(2, 1, kRun) * 3 * K1 * a / 2, 1e-12 * SELFASSOCINFO::CONCNMER(2, 1, kRun));
  EXPECT_EQ(SELFASSOCINFO::CONCTOTALNMER(2, kRun), 0.2);
  EXPECT_GT(ISOEQITERSUM.load(), 0);
  EXPECT_GE(ISOEQITERMAX.load(), 1);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(1, 1), 0);

  // A negative total is a class-1 error of the caller's column.
  Totals()(1, 1) = -0.3;
  KINETICSTEP(kRun, 0.0, Conc(), Totals(), 1, Methods(2, 1), 100, flag, ratio);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(1, 1), 1);
  EXPECT_NE(brunvel::testing::FitStatusLine(4).find("Isodesmic eq error 1  Total errors: 1"), std::string::npos);
}

TEST(ClosedForms, FourSpeciesSchemeKeepsItsTotalsAndBalancesTheChainToThePoint) {
  // 1 + 2 ⇌ 3 (K1), 3 + 2 ⇌ 4 (K2), species 2 self-associating (K3): species
  // 2 counts as its whole chain, x/(1 − K3·x)² in monomer units of the free x.
  equilibrium_test::ModelClear(4, 3, 2);
  const double K1 = 2e5, K2 = 5e4, K3 = 3e4;
  KINETICS::KEQ(1) = K1;
  KINETICS::KEQ(2) = K2;
  KINETICS::KEQ(3) = K3;
  // The masses add up along the scheme, 3e4 + 2e4 = 5e4 and 5e4 + 2e4 = 7e4, so conserving the
  // molar totals conserves mass too.
  const double M[4] = {3e4, 2e4, 5e4, 7e4};
  for (int32_t s = 1; s <= 4; ++s) COMMON_SPECIES::MOLARMASS(s) = M[s - 1];
  SELFASSOCINFO::MAXNMERS(1) = 200;
  OneGroup(14);
  const double c[4] = {4e-6, 6e-6, 1e-6, 5e-7};
  for (int32_t s = 1; s <= 4; ++s) SetMolar(1, s, c[s - 1]);
  SetMolar(0, 2, 0.0);  // the simulation's zero boundary at index 0 does not enter
  // Must be read before the step, which rewrites Conc. The chain's row is compared below with this
  // earlier mass, 6e-6 · 2e4 = 0.12 g/L.
  const double species2Mass = Conc()(1, 2);
  EXPECT_EQ(Step(0.0, 1), 1);
  const double x = SELFASSOCINFO::CONCNMER(1, 1, kRun) / M[1];
  const double c1 = Molar(1, 1), c2 = Molar(1, 2), c3 = Molar(1, 3), c4 = Molar(1, 4);
  EXPECT_NEAR(c1 + c3 + c4, c[0] + c[2] + c[3], 1e-18);
  // Species 4 holds two units of species 2, so the total is 6e-6 + 1e-6 + 2 · 5e-7 = 8e-6.
  EXPECT_NEAR(c2 + c3 + 2 * c4, c[1] + c[2] + 2 * c[3], 1e-18);
  // The binding laws use the free monomer x, not c2, which counts the units of the whole chain.
  EXPECT_NEAR(c3, K1 * c1 * x, 1e-12 * c3);
  EXPECT_NEAR(c4, K2 * c3 * x, 1e-12 * c4);
  EXPECT_NEAR(c2, x / ((1 - K3 * x) * (1 - K3 * x)), 1e-9 * c2);
  double row = 0.0;
  for (int32_t n = 1; n <= 200; ++n) row += SELFASSOCINFO::CONCNMER(n, 1, kRun);
  EXPECT_NEAR(row, species2Mass, 1e-15 * species2Mass);
  EXPECT_EQ(SELFASSOCINFO::SIGNMERS(1), 200);
}

}  // namespace
