// The run simulation against physics: the amount in the cell, the boundary
// position and plateau dilution of the Lamm equation, Faxen's approximate
// solution, the spreading of a diffusing pulse, the orders of convergence,
// and runs simulated in parallel giving the serial signals bit for bit.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/core/claverie/claverie_world.h"
#include "tests/core/claverie/sector_lamm_reference.h"

namespace brunvel::testing {
namespace {

// The signal of scan `scan` of run `run` (extinction coefficient 1: the concentration).
std::vector<double> Profile(int32_t scan, int32_t run = 1) {
  std::vector<double> c(static_cast<size_t>(CLAVERIEINFO::NRADII) + 1);
  for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) c[static_cast<size_t>(i)] = SCANDATA::SIM(i, 1, scan, run);
  return c;
}

// ∫ r·c dr of a piecewise-linear profile c[1..n] on the world's grid.
double Amount(const ClaverieWorld& w, const std::vector<double>& c) {
  double total = 0.0;
  for (int32_t i = 1; i < w.spec().points; ++i) {
    const double r = w.radius(i), h = w.radius(i + 1) - r;
    total +=
        h * (c[static_cast<size_t>(i)] * (r / 2.0 + h / 6.0) + c[static_cast<size_t>(i) + 1] * (r / 2.0 + h / 3.0));
  }
  return total;
}

double HalfRadius(const ClaverieWorld& w, const std::vector<double>& c, double half) {
  for (int32_t i = 1; i < w.spec().points; ++i) {
    const double a = c[static_cast<size_t>(i)] - half, b = c[static_cast<size_t>(i) + 1] - half;
    if (a <= 0.0 && b > 0.0) return w.radius(i) + (w.radius(i + 1) - w.radius(i)) * (-a) / (b - a);
  }
  return NAN;
}

// Faxen's approximation with radial dilution: the plateau c0·e^(−2τ) and the
// boundary at rm·e^τ, τ = s·ω²·t, ε = 2D/(s·ω²·rm²).
double Faxen(const ClaverieRunSpec& p, double r, double t) {
  const double tau = p.s * p.omegaSq * t;
  const double eps = 2.0 * p.D / (p.s * p.omegaSq * p.rm * p.rm);
  const double arg = (1.0 - (r / p.rm) * std::exp(-tau)) / std::sqrt(eps * (1.0 - std::exp(-2.0 * tau)));
  return p.c0 * std::exp(-2.0 * tau) / 2.0 * std::erfc(arg);
}

ClaverieRunSpec SedimentingSpecies() {
  ClaverieRunSpec p;
  p.points = 401;  // h = 0.003 cm
  p.D = 2e-7;      // grid Péclet number s·ω²·r·h/D below 1
  p.scanTimes = {600.0, 1200.0, 1800.0, 2400.0, 3000.0};
  p.dt0 = 1.0;
  p.growth = 1.5;
  p.concChange = 0.05;  // steps grow while no point changes by more than 5 %
  return p;
}

TEST(ClaverieRunPhysics, OneIdealSpeciesKeepsItsAmountAndMovesAsTheLammEquationSays) {
  const ClaverieRunSpec p = SedimentingSpecies();
  ClaverieWorld world(p);
  world.simulate();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  const double loaded = p.c0 * (p.rb * p.rb - p.rm * p.rm) / 2.0;
  const double h = (p.rb - p.rm) / (p.points - 1);
  for (size_t k = 0; k < p.scanTimes.size(); ++k) {
    const double t = p.scanTimes[k];
    const std::vector<double> c = Profile(static_cast<int32_t>(k) + 1);
    EXPECT_NEAR(Amount(world, c) / loaded, 1.0, 1e-6) << "scan " << k + 1;
    const double tau = p.s * p.omegaSq * t;
    const double plateau = p.c0 * std::exp(-2.0 * tau);
    const double boundary = p.rm * std::exp(tau);
    EXPECT_NEAR(HalfRadius(world, c, plateau / 2.0), boundary, 2.0 * h) << "scan " << k + 1;
    // Halfway between the boundary and the base the solution is plateau.
    const int32_t mid = static_cast<int32_t>(std::lround(((boundary + p.rb) / 2.0 - p.rm) / h)) + 1;
    EXPECT_NEAR(c[static_cast<size_t>(mid)] / plateau, 1.0, 1e-3) << "scan " << k + 1;
  }
}

TEST(ClaverieRunPhysics, ProfileFollowsFaxensApproximationAwayFromTheBase) {
  ClaverieRunSpec p = SedimentingSpecies();
  p.growth = 1.0;  // fixed 1-s steps: the time error stays below Faxen's own
  ClaverieWorld world(p);
  world.simulate();
  const std::vector<double> c = Profile(static_cast<int32_t>(p.scanTimes.size()));
  double worst = 0.0;
  for (int32_t i = 1; i <= p.points; ++i) {
    if (world.radius(i) > p.rb - 0.1) break;  // Faxen knows no base
    worst = std::max(worst, std::fabs(c[static_cast<size_t>(i)] - Faxen(p, world.radius(i), p.scanTimes.back())));
  }
  // Refining grid and step leaves a difference of 3.4e-3 of the plateau, the
  // error of Faxen's form itself at ε = 6e-4; 5e-3 leaves room for the
  // discretisation of this grid and step.
  EXPECT_LT(worst, 5e-3 * p.c0);
}

TEST(ClaverieRunPhysics, PureDiffusionSpreadsAPulseAtTwoDt) {
  ClaverieRunSpec p;
  p.points = 601;  // h = 0.002 cm, ten points per width
  p.s = 0.0;
  p.D = 1e-5;
  p.scanTimes = {10.0};
  p.dt0 = 0.1;
  ClaverieWorld world(p);
  const double r0 = 6.6, w0 = 0.02;
  for (int32_t i = 1; i <= p.points; ++i) {
    const double x = world.radius(i) - r0;
    COMMON_CONCENTRATIONL::CONC(i, 1, 1) = std::exp(-x * x / (2.0 * w0 * w0));
  }
  const auto variance = [&world, &p](auto c) {
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;
    for (int32_t i = 1; i <= p.points; ++i) {
      const double r = world.radius(i), w = r * c(i);
      m0 += w;
      m1 += w * r;
      m2 += w * r * r;
    }
    return m2 / m0 - (m1 / m0) * (m1 / m0);
  };
  const double before = variance([](int32_t i) { return COMMON_CONCENTRATIONL::CONC(i, 1, 1); });
  world.simulate();
  const double after = variance([](int32_t i) { return SCANDATA::SIM(i, 1, 1, 1); });
  // In the sector d⟨r²⟩/dt = 4D and d⟨r⟩/dt = D⟨1/r⟩, so the variance grows
  // by 2Dt up to a relative (w/r)² ≈ 1e-5.
  EXPECT_NEAR((after - before) / (2.0 * p.D * 10.0), 1.0, 1e-2);
}

// The mean radius and the variance of the boundary dc/dr of a profile c(r)
// on increasing radii, over the radii below `end` (plateau beyond).
struct BoundaryMoments {
  double mean, variance;
};
BoundaryMoments Moments(const std::vector<double>& r, const std::vector<double>& c, double end) {
  double m0 = 0.0, m1 = 0.0, m2 = 0.0;
  for (size_t i = 0; i + 1 < r.size() && r[i + 1] <= end; ++i) {
    const double dc = c[i + 1] - c[i], x = (r[i] + r[i + 1]) / 2.0;
    m0 += dc;
    m1 += dc * x;
    m2 += dc * x * x;
  }
  return {m1 / m0, m2 / m0 - (m1 / m0) * (m1 / m0)};
}

TEST(ClaverieRunPhysics, BoundarySpreadsAsTheLammEquationSaysPlusTheImplicitStepsDiffusion) {
  // 4.5 S, 66 kDa (D by the Svedberg relation, v̄ 0.73, water at 20 °C) at
  // 50,000 rpm, against an independent solution. The implicit Euler step
  // moves the boundary with the numerical diffusion v²·dt/2 (v = s·ω²·r),
  // so the boundary variance exceeds the true one by that share of D; with
  // 0.25-s steps it is a tenth of a percent, with 4-s steps about 2 %. An
  // error of 1 % in D or in the grid matrices would show beside it.
  ClaverieRunSpec p;
  p.points = 601;
  p.rm = 5.9;
  p.s = 4.5e-13;
  p.D = 6.1257e-7;
  p.omegaSq = std::pow(50000.0 * M_PI / 30.0, 2);
  p.scanTimes = {3000.0};
  const double t = p.scanTimes.back(), tau = p.s * p.omegaSq * t;
  const double end = (p.rm * std::exp(tau) + p.rb) / 2.0;
  const auto reference = [&p, t, end](int cells, double dt) {
    SectorLammReference lamm(cells, p.rm, p.rb, p.s, p.D, p.omegaSq, p.c0);
    const double loaded = lamm.amount();
    lamm.advanceTo(t, dt);
    EXPECT_NEAR(lamm.amount() / loaded, 1.0, 1e-12);
    return Moments(lamm.radii(), lamm.conc(), end);
  };
  const BoundaryMoments exact = reference(3000, 1.0), finer = reference(6000, 0.5);
  ASSERT_NEAR(finer.variance / exact.variance, 1.0, 1e-4) << "the reference is converged";
  ASSERT_NEAR(finer.mean, exact.mean, 1e-6);

  const double v = p.s * p.omegaSq * p.rm * std::exp(tau / 2.0);  // at the boundary halfway through
  for (const double dt : {0.25, 4.0}) {
    p.dt0 = dt;
    ClaverieWorld world(p);
    world.simulate();
    std::vector<double> r, c = Profile(1);
    for (int32_t i = 1; i <= p.points; ++i) r.push_back(world.radius(i));
    c.erase(c.begin());
    const BoundaryMoments simulated = Moments(r, c, end);
    EXPECT_NEAR(simulated.mean, exact.mean, 2e-4) << "dt " << dt;
    EXPECT_NEAR(simulated.variance / exact.variance - 1.0, v * v * dt / (2.0 * p.D), 3e-3) << "dt " << dt;
  }
}

// The largest difference at the nodes of the coarse grid between a run on
// `points` points with fixed step dt and a reference on `refPoints` points
// with step refDt.
double FixedStepError(int32_t points, double dt, int32_t refPoints, double refDt) {
  const auto run = [](int32_t n, double step) {
    ClaverieRunSpec p;
    p.points = n;
    p.D = 5e-6;  // a smooth boundary
    p.scanTimes = {600.0};
    p.dt0 = step;
    ClaverieWorld world(p);
    CLAVERIEINFO::NTIMESTEPTRIES = 0;
    CLAVERIEINFO::NEGATIVECONTINUE = 1;
    world.simulate();
    return Profile(1);
  };
  const std::vector<double> coarse = run(points, dt), fine = run(refPoints, refDt);
  const int32_t ratio = (refPoints - 1) / (points - 1);
  double worst = 0.0;
  for (int32_t i = 1; i <= points; ++i) {
    worst = std::max(worst, std::fabs(coarse[static_cast<size_t>(i)] - fine[static_cast<size_t>((i - 1) * ratio + 1)]));
  }
  return worst;
}

TEST(ClaverieRunPhysics, FixedStepErrorFallsAtOrderTwoInSpacingAndOneInTime) {
  // Spacing: the same step everywhere, so only the grid differs from the reference.
  const double e1 = FixedStepError(25, 10.0, 385, 10.0);
  const double e2 = FixedStepError(49, 10.0, 385, 10.0);
  const double e3 = FixedStepError(97, 10.0, 385, 10.0);
  EXPECT_NEAR(std::log2(e1 / e2), 2.0, 0.35);
  EXPECT_NEAR(std::log2(e2 / e3), 2.0, 0.35);
  // Time: the same grid, steps 40, 20, 10 s against 0.625 s.
  const double t1 = FixedStepError(97, 40.0, 97, 0.625);
  const double t2 = FixedStepError(97, 20.0, 97, 0.625);
  const double t3 = FixedStepError(97, 10.0, 97, 0.625);
  EXPECT_NEAR(std::log2(t1 / t2), 1.0, 0.2);
  EXPECT_NEAR(std::log2(t2 / t3), 1.0, 0.2);
}

TEST(ClaverieRunPhysics, RunsSimulatedInParallelGiveTheSerialSignalsBitForBit) {
  ClaverieRunSpec p;
  p.points = 101;
  p.species = 2;
  p.runs = 4;
  p.scanTimes = {300.0, 900.0};
  p.dt0 = 1.0;
  p.growth = 1.3;
  ClaverieWorld world(p);
  for (int32_t run = 1; run <= 4; ++run) COMMON_SPECIES::DIFF0(2, run) = 3e-7 * run;
  COMMON_SPECIES::SED0(2) = 9e-13;
  for (int32_t run = 1; run <= 4; ++run) world.simulate(run);
  const std::vector<double> serial(SCANDATA::SIM.data(), SCANDATA::SIM.data() + SCANDATA::SIM.size());
  SCANDATA::SIM.fill(0.0);
  world.load();
#pragma omp parallel for num_threads(4) schedule(static, 1)
  for (int32_t run = 1; run <= 4; ++run) world.simulate(run);
  ASSERT_EQ(serial.size(), static_cast<size_t>(SCANDATA::SIM.size()));
  EXPECT_EQ(std::memcmp(serial.data(), SCANDATA::SIM.data(), serial.size() * sizeof(double)), 0);
  EXPECT_NE(serial[0], 0.0);
}

}  // namespace
}  // namespace brunvel::testing
