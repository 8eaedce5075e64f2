// The equilibrium routines without callers: Newton with the dense LU on known
// roots, the monomer-dimer balance whose profile zeroes its residuals at every
// point, the quadratic root against its closed form, and the single-species
// derivatives against differences.
#include "core/equilibrium/monomer_dimer_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/equilibrium/newton_lu_solve.h"
#include "core/equilibrium/radial_moment.h"
#include "core/equilibrium/single_species_gradient.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

// Runs four numerical routines on small problems whose answers can be worked out separately: by a
// known root, by putting the solution back into its equations, by a closed form or by finite
// differences. The Newton and quadratic tests pass all their input as arguments. The mass balance
// and the gradient also read global records, so those tests fill masses, radii, constants and scan
// data before the call. Some outputs are again globals, and these are read straight after it.
TEST(NewtonLuSolve, FindsKnownRootsAndStopsAtASingularJacobian) {
  // x² + y² = 4 on the line x = y.
  const NewtonResidual circle = [](double* f, const int32_t&, const double* x) {
    f[0] = x[0] * x[0] + x[1] * x[1] - 4.0;
    f[1] = x[0] - x[1];
  };
  const NewtonJacobian circleJ = [](double* J, const int32_t&, const double* x) {
    // The Jacobian is stored column by column: J[0] and J[1] are the derivatives of both residuals
    // by x[0], J[2] and J[3] those by x[1].
    J[0] = 2.0 * x[0];
    J[1] = 1.0;
    J[2] = 2.0 * x[1];
    J[3] = -1.0;
  };
  const double start[2] = {1.0, 0.5};
  double x[2] = {};
  NEWTONLU_SOLVE(2, start, circle, circleJ, x);
  EXPECT_NEAR(x[0], std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(x[1], std::sqrt(2.0), 1e-15);
  // At the origin the circle's Jacobian has rank one: the start is kept.
  const double origin[2] = {0.0, 0.0};
  // x still holds the root √2 from the first solve, so the zeros below show that the start was
  // written to it.
  NEWTONLU_SOLVE(2, origin, circle, circleJ, x);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 0.0);
}

TEST(MonomerDimerBalance, ProfileZeroesItsResidualsAtEveryPointAndTheBalanceAddsUp) {
  constexpr int32_t kRun = 3, kOther = 4, kPoints = 41;
  constexpr double kM = 6.8, kStep = 1.0 / 128.0;
  COMMON_UNCLASSIFIED::CURRENTRUN = kRun;
  KINETICS::KEQ(1) = 2e4;
  USEUPSILON = 1;
  COMMON_SPECIES::LNGAMMALIMITON = 0;
  const double sigma = 3.0;
  for (int32_t j = 1; j <= 2; ++j) {
    NEWTONFUNCTION::HALFSIGMA(j, kRun) = j * sigma / 2.0;
    NEWTONFUNCTION::LNBOLTZREF(j, kRun) = -j * sigma * kM * kM / 2.0;
    NEWTONFUNCTION::BMTERM(j) = 400.0 * j;
    NEWTONFUNCTION::CMTERM(j) = 0.0;
  }
  NEWTONFUNCTION::ZPREFACTOR(1, kRun) = 2e-5;
  // A marker in another run's slot, which shows that the balance moves the solve radius of its own
  // run only.
  NEWTONFUNCTION::SOLVERADIUS(kOther) = -1.0;
  for (int32_t k = 1; k <= kPoints; ++k) RADIUSGRID(k, kRun) = kM + (k - 1) * kStep;
  // The table is column-major with 10000 rows per species, so the dimer's column begins at offset
  // 10000 however few points are used. The filled values are starting guesses, which the call
  // replaces with the solved profile.
  std::vector<double> table(10000 * 2, 0.0), nonideal(kPoints, 0.0);
  for (int32_t k = 0; k < kPoints; ++k) {
    table[static_cast<size_t>(k)] = 2e-5;
    table[static_cast<size_t>(10000 + k)] = 8e-6;
  }
  const double target[2] = {1e-6, 2e-7};
  double integral[2] = {};
  const double result = MONOMERDIMER_MASSBALANCE(kRun, 2, target, 1, kPoints, table.data(), integral, nonideal.data());

  // The dimer reference follows from mass action: 2e4 · (2e-5)² = 8e-6. The reference ln γ is then
  // 2 · (400 · 2e-5 + 800 · 8e-6) = 0.0288.
  const double ref1 = 2e-5, ref2 = 2e4 * ref1 * ref1;
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::ZPREFACTOR(2, kRun), ref2);
  EXPECT_DOUBLE_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(1, kRun), 2.0 * (400.0 * ref1 + 800.0 * ref2));
  EXPECT_EQ(NEWTONFUNCTION::SOLVERADIUS(kOther), -1.0);
  std::vector<double> column[2];
  for (int32_t k = 1; k <= kPoints; ++k) {
    // FUNCZ takes no radius argument, so it must be set here for each point before the residuals
    // are evaluated.
    NEWTONFUNCTION::SOLVERADIUS(kRun) = RADIUSGRID(k, kRun);
    const double x[2] = {table[static_cast<size_t>(k - 1)], table[static_cast<size_t>(10000 + k - 1)]};
    double f[2];
    NEWTONFUNCTION::FUNCZ(f, 2, x);
    EXPECT_LT(std::fabs(f[0]), 1e-13 * x[0]) << "point " << k;
    EXPECT_LT(std::fabs(f[1]), 1e-13 * x[1]) << "point " << k;
    // The non-ideal Boltzmann relation by hand.
    const double r = RADIUSGRID(k, kRun), lnGamma = 2.0 * (400.0 * x[0] + 800.0 * x[1]);
    // ln γ is subtracted without a reference term, so even at the meniscus, where the radial part
    // is zero, the monomer lies slightly below ref1.
    EXPECT_NEAR(x[0], ref1 * std::exp(sigma / 2.0 * (r * r - kM * kM) - lnGamma), 1e-12 * x[0]);
    EXPECT_DOUBLE_EQ(nonideal[static_cast<size_t>(k - 1)], lnGamma);
    column[0].push_back(x[0]);
    column[1].push_back(x[1]);
  }
  double amounts[2];
  // Integrating the returned columns with the same routine allows the integrals to be compared to
  // within rounding.
  for (int32_t j = 0; j < 2; ++j) amounts[j] = RadialAmount(kPoints, &RADIUSGRID(1, kRun), column[j].data());
  EXPECT_DOUBLE_EQ(integral[0], amounts[0]);
  EXPECT_DOUBLE_EQ(integral[1], amounts[1]);
  EXPECT_DOUBLE_EQ(result, (amounts[1] * ref2 - target[1]) + 0.5 * (amounts[0] * ref1 - target[0]));
}

TEST(EqQuadraticRoot, IsTheClosedFormAndNanUnderANegativeRoot) {
  const double a1 = 2.0, a2 = 0.5, a3 = 7.0, a4 = 6.9, a5 = 0.3;
  const double D = a3 * a3 - a4 * a4;
  // D = 49 − 47.61 = 1.39 gives A ≈ 7.015, B ≈ 1.831 and C = 0.2085. A and C are both positive, so
  // the roots have opposite signs, and the negative one, about −0.347, is returned.
  const double A = (a1 / a2) * std::exp(a2 * D) - 1.0, B = std::exp(a2 * D / 2.0) / a2 - 1.0, C = a5 * D / 2.0;
  const double root = EQQUADRATICROOT(a1, a2, a3, a4, a5);
  EXPECT_DOUBLE_EQ(root, -(B + std::sqrt(B * B + 4.0 * A * C)) / (2.0 * A));
  EXPECT_NEAR(A * root * root + B * root - C, 0.0, 1e-12);  // a root of A·x² + B·x − C
  // With a5 = −100, C becomes −69.5 and B² + 4·A·C is about −1947, so the square root gives NaN.
  EXPECT_TRUE(std::isnan(EQQUADRATICROOT(2.0, 0.5, 7.0, 6.9, -100.0)));
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

TEST(SingleSpeciesGradient, DerivativesMatchCentralDifferences) {
  constexpr int32_t kPoints = 30;
  RUNINFO::RM(1) = 6.9;
  RUNINFO::RB(1) = 7.2;
  RUNINFO::TAVG(1) = 293.15;
  RUNINFO::OMEGASQ(1) = std::pow(2.0 * M_PI * 15000.0 / 60.0, 2);
  RUNINFO::NSTART(1, 1) = 2;
  // Both limits are included: points 2 to 29 give the 28 values expected below, which leaves out
  // the first and last grid point.
  RUNINFO::NCUTOFF(1, 1) = kPoints - 1;
  COMMON_SPECIES::DENSINCR(1, 1) = 0.27;
  // These arrays are global and may still have another test's shape, so they are released before
  // being sized here.
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 1, 1);
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 0.9;
  SCANDATA::SCANSEQ.deallocate();
  SCANDATA::SCANSEQ.allocate(kPoints, 1, 1, 1);
  for (int32_t i = 1; i <= kPoints; ++i) {
    RADIUSGRID(i, 1) = 6.9 + 0.3 * (i - 1) / (kPoints - 1);
    // The data rise linearly from 0.41 to 0.70, so an exponential profile cannot fit them exactly
    // and residuals remain.
    SCANDATA::SCANSEQ(i, 1, 1, 1) = 0.4 + 0.01 * i;
  }
  const double mass = 40000.0, cload = 0.5;
  const SingleSpeciesGradient g = SINGLESPECIES_EQGRADIENT(mass, cload);
  ASSERT_EQ(g.signal.size(), static_cast<size_t>(kPoints - 2));
  const double hm = 1e-3 * mass, hc = 1e-6;
  const SingleSpeciesGradient mUp = SINGLESPECIES_EQGRADIENT(mass + hm, cload);
  const SingleSpeciesGradient mDown = SINGLESPECIES_EQGRADIENT(mass - hm, cload);
  const SingleSpeciesGradient cUp = SINGLESPECIES_EQGRADIENT(mass, cload + hc);
  const SingleSpeciesGradient cDown = SINGLESPECIES_EQGRADIENT(mass, cload - hc);
  // ∂A/∂M changes sign along the cell: judged against its largest size.
  double largest = 0.0;
  for (const double d : g.dSignalDMass) largest = std::max(largest, std::fabs(d));
  double sumSquares = 0.0;
  for (size_t k = 0; k < g.signal.size(); ++k) {
    const double dm = (mUp.signal[k] - mDown.signal[k]) / (2.0 * hm);
    const double dc = (cUp.signal[k] - cDown.signal[k]) / (2.0 * hc);
    EXPECT_NEAR(g.dSignalDMass[k], dm, 1e-6 * largest) << "point " << k;
    EXPECT_NEAR(g.dSignalDLoad[k], dc, 1e-8 * std::fabs(dc)) << "point " << k;
    sumSquares += g.residual[k] * g.residual[k];
  }
  // The gradient is that of −Σ residual² (the residuals fall as the signal rises).
  auto squares = [](const SingleSpeciesGradient& s) {
    double total = 0.0;
    for (const double r : s.residual) total += r * r;
    return total;
  };
  // Entry 1 is the derivative by mass. With the scan data fixed, it equals 2·Σ residual · ∂A/∂M,
  // so it links the residuals to the derivatives checked above.
  EXPECT_NEAR(g.gradient[1], -(squares(mUp) - squares(mDown)) / (2.0 * hm), 1e-6 * std::fabs(g.gradient[1]));
  // If all residuals were zero, the gradient would vanish and the comparison above would prove
  // nothing.
  EXPECT_GT(sumSquares, 0.0);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  SCANDATA::SCANSEQ.deallocate();
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
