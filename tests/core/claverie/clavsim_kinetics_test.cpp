// The run simulation with reacting species: a fast isomerisation sediments as
// one boundary at the weighted sedimentation coefficient and a slow one as two
// independent species, mass is kept, the parallel kinetics step agrees with
// the serial one, and a monomer-dimer plateau stays at its equilibrium.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/core/chemistry/equilibrium_models.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/core/kinetics/kinetic_models.h"

namespace brunvel::testing {
namespace {

constexpr double kSA = 4e-13, kSB = 6e-13;  // s

// Two species sedimenting at 4 S and 6 S with equal diffusion, both loaded
// at c0 (the equilibrium mixture of an isomerisation with K = 1).
ClaverieRunSpec TwoSpecies() {
  ClaverieRunSpec p;
  p.points = 401;  // h = 0.003 cm
  p.D = 2e-7;
  p.species = 2;
  p.scanTimes = {2000.0, 4000.0, 6000.0};
  p.dt0 = 1.0;
  p.growth = 1.5;
  p.concChange = 0.05;
  return p;
}

// The world's records and the reaction's, the kinetics off.
void SedimentationSet() {
  COMMON_SPECIES::SED0(1) = kSA;
  COMMON_SPECIES::SED0(2) = kSB;
  FITINFO::DEVELOPEROPTIONS.fill(0);
  KINETICS::NOKINETICS = 1;
}

// A ⇌ B reacting with rate constants kf = kr = k (s⁻¹) by `method`, or by
// analytic model `model` when method is 1.
void IsomerisationSet(double k, int32_t method, int32_t model = 0) {
  kinetic_test::IsomerModel(k, k);
  kinetic_test::Controls(1e-9);
  kinetic_test::OneGroup(model);
  KINETICS::AKIN.RUNEQUILKINMETH = kinetic_test::Methods(method, method);
  KINETICS::NOKINETICS = 0;
}

// The signal of scan `scan` (extinction coefficients 1: the total concentration).
std::vector<double> Signal(int32_t scan) {
  std::vector<double> c(static_cast<size_t>(CLAVERIEINFO::NRADII) + 1);
  for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) c[static_cast<size_t>(i)] = SCANDATA::SIM(i, 1, scan, 1);
  return c;
}

// The radius where c[1..n] first rises through `half`, from the meniscus side.
double HalfRadius(const ClaverieWorld& w, const std::function<double(int32_t)>& c, double half) {
  for (int32_t i = 1; i < w.spec().points; ++i) {
    const double a = c(i) - half, b = c(i + 1) - half;
    if (a <= 0.0 && b > 0.0) return w.radius(i) + (w.radius(i + 1) - w.radius(i)) * (-a) / (b - a);
  }
  return NAN;
}

// ∫ r·c dr of both species at the end of the run over the amount loaded.
double AmountKept(const ClaverieWorld& w) {
  const ClaverieRunSpec& p = w.spec();
  const double loaded = p.species * p.c0 * (p.rb * p.rb - p.rm * p.rm) / 2.0;
  return (w.amount(1, 1) + w.amount(1, 2)) / loaded;
}

struct FastCase {
  const char* name;
  int32_t method;
  int32_t model;
};

TEST(ClaverieRunKinetics, FastIsomerisationMovesOneBoundaryAtTheWeightedCoefficient) {
  const double sWeighted = (kSA + 1.0 * kSB) / (1.0 + 1.0);
  for (const FastCase& fast : {FastCase{"Bulirsch-Stoer", 2, 0}, FastCase{"SEULEX", 4, 0},
                               FastCase{"kinetic closed form", 1, 1}, FastCase{"equilibrium closed form", 1, 2}}) {
    const ClaverieRunSpec p = TwoSpecies();
    ClaverieWorld world(p);
    SedimentationSet();
    IsomerisationSet(1.0, fast.method, fast.model);
    world.simulate();
    ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0) << fast.name;
    const double h = (p.rb - p.rm) / (p.points - 1);
    // The total signal at every scan: its half height alone cannot tell one
    // boundary from two of equal height, the species' own boundaries below can.
    for (size_t k = 0; k < p.scanTimes.size(); ++k) {
      const double tau = sWeighted * p.omegaSq * p.scanTimes[k];
      const double plateau = 2.0 * p.c0 * std::exp(-2.0 * tau);
      const std::vector<double> c = Signal(static_cast<int32_t>(k) + 1);
      const double r = HalfRadius(
          world, [&c](int32_t i) { return c[static_cast<size_t>(i)]; }, plateau / 2.0);
      EXPECT_NEAR(r, p.rm * std::exp(tau), 2.0 * h) << fast.name << ", scan " << k + 1;
    }
    const double tau = sWeighted * p.omegaSq * p.scanTimes.back();
    for (int32_t species = 1; species <= 2; ++species) {
      const double r = HalfRadius(
          world, [&world, species](int32_t i) { return world.conc(i, 1, species); }, p.c0 * std::exp(-2.0 * tau) / 2.0);
      EXPECT_NEAR(r, p.rm * std::exp(tau), 2.0 * h) << fast.name << ", species " << species;
    }
    // On the plateau the two species stay at K = 1: sedimentation dilutes B
    // faster than A, which a finite rate lags by about (s_B − s_A)·ω²/(kf + kr)
    // = 2e-6; apart, the plateaus would differ by 4 %.
    const int32_t mid = p.points - p.points / 5;
    EXPECT_NEAR(world.conc(mid, 1, 2) / world.conc(mid, 1, 1), 1.0, 1e-5) << fast.name;
    EXPECT_NEAR(AmountKept(world), 1.0, 1e-6) << fast.name;
  }
}

TEST(ClaverieRunKinetics, WithTheKineticsOffTheSpeciesMoveAtTheirOwnCoefficients) {
  const ClaverieRunSpec p = TwoSpecies();
  ClaverieWorld world(p);
  SedimentationSet();
  IsomerisationSet(10.0, 2);
  KINETICS::NOKINETICS = 1;
  world.simulate();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  const double h = (p.rb - p.rm) / (p.points - 1);
  const double t = p.scanTimes.back();
  for (const auto& [species, s] : {std::pair{1, kSA}, std::pair{2, kSB}}) {
    const double tau = s * p.omegaSq * t;
    const double r = HalfRadius(
        world, [&world, column = species](int32_t i) { return world.conc(i, 1, column); }, p.c0 * std::exp(-2.0 * tau) / 2.0);
    EXPECT_NEAR(r, p.rm * std::exp(tau), 2.0 * h) << "species " << species;
  }
  EXPECT_NEAR(AmountKept(world), 1.0, 1e-6);
}

TEST(ClaverieRunKinetics, UniformCellRelaxesAsTheExactIsomerisation) {
  // No sedimentation: the cell stays uniform and each point follows
  // A(t) = Aeq + (A0 − Aeq)·e^(−(kf + kr)·t), whatever steps the run takes.
  constexpr double kf = 2e-3, kr = 5e-3;
  ClaverieRunSpec p = TwoSpecies();
  p.s = 0.0;
  p.scanTimes = {20.0, 150.0, 600.0};
  ClaverieWorld world(p);
  IsomerisationSet(0.0, 4);
  KINETICS::KF(1) = kf;
  KINETICS::KR(1) = kr;
  KINETICS::KEQ(1) = kf / kr;
  for (int32_t i = 1; i <= p.points; ++i) COMMON_CONCENTRATIONL::CONC(i, 2, 1) = 0.0;
  world.simulate();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  const double total = p.c0, aEq = kr * total / (kf + kr);
  const double t = p.scanTimes.back();
  const double exact = aEq + (p.c0 - aEq) * std::exp(-(kf + kr) * t);
  for (int32_t i = 1; i <= p.points; i += 40) {
    EXPECT_NEAR(world.conc(i, 1, 1), exact, 1e-7 * p.c0) << "point " << i;
    EXPECT_NEAR(world.conc(i, 1, 2), total - exact, 1e-7 * p.c0) << "point " << i;
  }
  // The signal of every scan is the total, unchanged.
  for (int32_t scan = 1; scan <= 3; ++scan) EXPECT_NEAR(Signal(scan)[200], total, 1e-9) << "scan " << scan;
}

TEST(ClaverieRunKinetics, SlowReactionGivesTheNonReactingRun) {
  const ClaverieRunSpec p = TwoSpecies();
  ClaverieWorld world(p);
  SedimentationSet();
  world.simulate();
  const std::vector<double> still = Signal(3);
  std::vector<double> a(static_cast<size_t>(p.points) + 1);
  for (int32_t i = 1; i <= p.points; ++i) a[static_cast<size_t>(i)] = world.conc(i, 1, 1);

  // kf·t = 1e-9 over the run: the reaction moves no more than that fraction.
  world.load();
  IsomerisationSet(1e-13, 2);
  world.simulate();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  const std::vector<double> slow = Signal(3);
  for (int32_t i = 1; i <= p.points; ++i) {
    const double c = std::max(still[static_cast<size_t>(i)], p.c0);
    EXPECT_NEAR(slow[static_cast<size_t>(i)], still[static_cast<size_t>(i)], 1e-8 * c) << "point " << i;
    EXPECT_NEAR(world.conc(i, 1, 1), a[static_cast<size_t>(i)], 1e-8 * c) << "point " << i;
  }
}

TEST(ClaverieRunKinetics, ParallelKineticsStepGivesTheSerialProfiles) {
  // The serial closed form against the parallel step's integration, and one
  // integrator on both paths; the relaxation (1/(kf + kr) = 5000 s) is of
  // the run's time scale, so the reaction is under way at every step.
  omp_set_num_threads(3);
  for (const FastCase& c : {FastCase{"Bulirsch-Stoer", 2, 0}, FastCase{"kinetic closed form", 1, 1}}) {
    const ClaverieRunSpec p = TwoSpecies();
    ClaverieWorld world(p);
    SedimentationSet();
    IsomerisationSet(1e-4, c.method, c.model);
    // A mixture away from equilibrium, so the reaction does work everywhere.
    for (int32_t i = 1; i <= p.points; ++i) COMMON_CONCENTRATIONL::CONC(i, 2, 1) = 0.2 * p.c0;
    world.simulate();
    const std::vector<double> serial = Signal(3);
    std::vector<double> b(static_cast<size_t>(p.points) + 1);
    for (int32_t i = 1; i <= p.points; ++i) b[static_cast<size_t>(i)] = world.conc(i, 1, 2);

    world.load();
    for (int32_t i = 1; i <= p.points; ++i) COMMON_CONCENTRATIONL::CONC(i, 2, 1) = 0.2 * p.c0;
    FITINFO::DEVELOPEROPTIONS(18) = 1;
    world.simulate();
    FITINFO::DEVELOPEROPTIONS(18) = 0;
    ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0) << c.name;
    const std::vector<double> parallel = Signal(3);
    for (int32_t i = 1; i <= p.points; ++i) {
      EXPECT_NEAR(parallel[static_cast<size_t>(i)], serial[static_cast<size_t>(i)], 1e-8 * p.c0) << c.name << " " << i;
      EXPECT_NEAR(world.conc(i, 1, 2), b[static_cast<size_t>(i)], 1e-8 * p.c0) << c.name << " " << i;
    }
    // The reaction moved B from 0.2 towards the mean of the loading, 0.6.
    EXPECT_GT(b[static_cast<size_t>(p.points - p.points / 5)], 0.4 * p.c0) << c.name;
  }
}

TEST(ClaverieRunKinetics, MonomerDimerPlateauHoldsItsEquilibriumAtEveryPoint) {
  // 2A ⇌ B (M = 30000 and 60000 g/mol), K = 1e5 L/mol: at 1 g/L about half
  // of the mass is dimer.
  constexpr double kM = 3e4, kK = 1e5;
  for (const FastCase& c : {FastCase{"Newton-Raphson", 3, 0}, FastCase{"equilibrium closed form", 1, 4}}) {
    const ClaverieRunSpec p = TwoSpecies();
    ClaverieWorld world(p);
    SedimentationSet();
    kinetic_test::DimerKineticModel(kK * 1e-3, 1e-3, kM);
    equilibrium_test::TablesBuild();
    kinetic_test::Controls(1e-9);
    kinetic_test::OneGroup(c.model);
    KINETICS::AKIN.RUNEQUILKINMETH = kinetic_test::Methods(c.method, c.method);
    KINETICS::NOKINETICS = 0;
    world.simulate();
    ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0) << c.name;
    int32_t checked = 0;
    for (int32_t i = 1; i <= p.points; ++i) {
      const double a = world.conc(i, 1, 1) / kM, b = world.conc(i, 1, 2) / (2.0 * kM);
      if (a < 1e-3 * p.c0 / kM) continue;  // the depleted meniscus region
      EXPECT_NEAR(b / (a * a), kK, 1e-6 * kK) << c.name << ", point " << i;
      ++checked;
    }
    EXPECT_GT(checked, p.points / 2) << c.name;
    EXPECT_NEAR(AmountKept(world), 1.0, 1e-6) << c.name;
  }
}

}  // namespace
}  // namespace brunvel::testing
