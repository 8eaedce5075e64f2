// The non-ideal Boltzmann residuals against their ideal limit and their
// Jacobians against central differences in every non-ideality form.
#include "core/chemistry/boltzmann_residuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/species_records.h"

namespace {

using namespace NEWTONFUNCTION;

// Evaluates the residuals, their Jacobians and the log activities at a fixed point and compares
// them with closed forms or difference quotients. The functions under test take just an output
// array, an order and a point; radius, coefficients and the choice of form come from global
// records. IdealRun must therefore run first, because it also clears the switches an earlier test
// left on. NonIdealCoefficients then overwrites part of that state, and the test turns on the form
// it wants.
constexpr int32_t kRun = 5;
constexpr int32_t kN = 3;

// Three species of run kRun at r = 6.8 cm, reference at 6.5 cm, no non-ideality.
void IdealRun() {
  COMMON_UNCLASSIFIED::CURRENTRUN = kRun;
  SOLVERADIUS(kRun) = 6.8;
  const double sigma[kN] = {1.2, 2.5, 0.4};
  const double cref[kN] = {0.3, 0.05, 0.6};
  for (int32_t k = 1; k <= kN; ++k) {
    HALFSIGMA(k, kRun) = sigma[k - 1] / 2;
    // Together with HALFSIGMA this gives the exponent σ/2 · (r² − 6.5²). For species 1 at 6.8 cm
    // it is 0.6 · 3.99 = 2.394, which raises 0.3 to about 3.287.
    LNBOLTZREF(k, kRun) = -sigma[k - 1] / 2 * 6.5 * 6.5;
    EQUILIBRIUMSOLVERS::EQCONCOUT(k, kRun) = cref[k - 1];
    EQUILIBRIUMRUNSIMULATE::GAMMAREF(k, kRun) = 1.0;
    ZPREFACTOR(k, kRun) = cref[k - 1] * 1.1;
    BMTERM(k) = CMTERM(k) = 0.0;
    for (int32_t j = 1; j <= kN; ++j) BMCROSSTERM(k, j) = 0.0;
    // The largest double is a cap that no log activity here reaches, so a test that turns the
    // limit on lowers just the species it means to cap.
    COMMON_SPECIES::LNGAMMALIMIT(k) = std::numeric_limits<double>::max();
  }
  COMMON_SPECIES::LNGAMMALIMITON = 0;
  COMMON_SPECIES::BM1MATRIXUSED = 0;
  KINETICS::ISODESMICTOTAL = 0;
  KINETICS::KEQ(1) = 0.0;
}

// Call after IdealRun, which would reset these values to zero. It fills the coefficients of the
// virial and cross forms alike but leaves the switches alone.
void NonIdealCoefficients() {
  const double bm[kN] = {0.08, 0.15, 0.02}, cm[kN] = {0.01, 0.03, 0.005};
  for (int32_t k = 1; k <= kN; ++k) {
    BMTERM(k) = bm[k - 1];
    CMTERM(k) = cm[k - 1];
    EQUILIBRIUMRUNSIMULATE::GAMMAREF(k, kRun) = 1.0 + 0.1 * k;
    // The matrix is not symmetric: entry (1,2) is 0.05 and entry (2,1) is 0.04, so swapped indices
    // show up in the results.
    for (int32_t j = 1; j <= kN; ++j) BMCROSSTERM(k, j) = 0.01 * (k + 2 * j);
  }
}

using Residual = std::function<void(double*, const int32_t&, const double*)>;

// Compares J, stored by columns with dF_k/dx_j at j · kN + k, with central differences. Both
// functions read the same global state, so the caller must set the form before the call and not
// between the two.
void ExpectJacobianMatchesDifferences(const Residual& f, const Residual& jacobian, const std::vector<double>& x,
                                      const char* form) {
  double J[kN * kN];
  jacobian(J, kN, x.data());
  for (int32_t j = 0; j < kN; ++j) {
    // The step is relative to the component, 4e-7 for 0.4, so no entry of x may be zero.
    const double h = 1e-6 * x[static_cast<size_t>(j)];
    std::vector<double> xp = x, xm = x;
    xp[static_cast<size_t>(j)] += h;
    xm[static_cast<size_t>(j)] -= h;
    double fp[kN], fm[kN];
    f(fp, kN, xp.data());
    f(fm, kN, xm.data());
    for (int32_t k = 0; k < kN; ++k)
      EXPECT_NEAR(J[j * kN + k], (fp[k] - fm[k]) / (2 * h), 1e-7 * (1 + std::fabs(J[j * kN + k])))
          << form << " entry " << k + 1 << "," << j + 1;
  }
}

// Not a solution of the equations, so the residuals are non-zero. The expected numbers in the log
// activity test are worked out from these values.
const std::vector<double> kX = {0.4, 0.2, 0.7};

TEST(BoltzmannResiduals, IdealFormIsThePureBoltzmannDistribution) {
  IdealRun();
  double F[kN], J[kN * kN];
  FUNCNONIDEAL(F, kN, kX.data());
  JACOBIANNONIDEAL(J, kN, kX.data());
  for (int32_t k = 1; k <= kN; ++k) {
    const double boltzmann =
        EQUILIBRIUMSOLVERS::EQCONCOUT(k, kRun) * std::exp(HALFSIGMA(k, kRun) * (6.8 * 6.8 - 6.5 * 6.5));
    EXPECT_NEAR(F[k - 1], boltzmann - kX[static_cast<size_t>(k - 1)], 1e-13 * boltzmann);
    // Without non-ideality the Boltzmann term does not depend on x, which leaves the derivative of
    // −x: minus the unit matrix, exactly.
    for (int32_t j = 1; j <= kN; ++j) EXPECT_EQ(J[(j - 1) * kN + (k - 1)], j == k ? -1.0 : 0.0);
  }
  // At the reference radius the reference concentrations are the solution.
  SOLVERADIUS(kRun) = 6.5;
  double cref[kN];
  for (int32_t k = 1; k <= kN; ++k) cref[k - 1] = EQUILIBRIUMSOLVERS::EQCONCOUT(k, kRun);
  FUNCNONIDEAL(F, kN, cref);
  for (double v : F) EXPECT_NEAR(v, 0.0, 1e-16);
}

TEST(BoltzmannResiduals, NoSpeciesWritesNothing) {
  IdealRun();
  // The 7.0 is a marker: with order 0 a single write to the first element would replace it.
  double F[1] = {7.0}, J[1] = {7.0}, L[1] = {7.0};
  const int32_t none = 0;
  FUNCNONIDEAL(F, none, kX.data());
  JACOBIANNONIDEAL(J, none, kX.data());
  FUNCZ(F, none, kX.data());
  JACOBIANZ(J, none, kX.data());
  SPECIESFROMCOMPONENTS(L, none, kX.data());
  EXPECT_EQ(F[0], 7.0);
  EXPECT_EQ(J[0], 7.0);
  EXPECT_EQ(L[0], 7.0);
}

TEST(BoltzmannResiduals, LogActivityOfOneSpeciesAndTheCap) {
  IdealRun();
  NonIdealCoefficients();
  double lng[kN];
  const int32_t one = 1;
  const double x1 = 0.4;
  SPECIESFROMCOMPONENTS(lng, one, &x1);
  // For one species ln γ = 2 · B · x + 1.5 · C · x², here 0.064 + 0.0024 = 0.0664.
  EXPECT_DOUBLE_EQ(lng[0], 2 * 0.08 * 0.4 + 1.5 * 0.01 * 0.16);

  // The shared virial ln γ is capped per species; the cross form never.
  SPECIESFROMCOMPONENTS(lng, kN, kX.data());
  const double shared = lng[0];
  COMMON_SPECIES::LNGAMMALIMITON = 1;
  COMMON_SPECIES::LNGAMMALIMIT(2) = shared / 2;
  SPECIESFROMCOMPONENTS(lng, kN, kX.data());
  EXPECT_EQ(lng[0], shared);
  EXPECT_EQ(lng[1], shared / 2);
  COMMON_SPECIES::BM1MATRIXUSED = 1;
  // A cap of −1 lies below the expected 0.142, so it would change the result if the cross form
  // obeyed it.
  COMMON_SPECIES::LNGAMMALIMIT(1) = -1.0;
  SPECIESFROMCOMPONENTS(lng, kN, kX.data());
  EXPECT_DOUBLE_EQ(lng[0], 2 * (0.03 * 0.4 + 0.05 * 0.2 + 0.07 * 0.7));

  // The isodesmic total with a zero constant is the concentration itself.
  COMMON_SPECIES::BM1MATRIXUSED = 0;
  COMMON_SPECIES::LNGAMMALIMITON = 0;
  // The cross form and the cap must be off again before this, or the result could not be compared
  // with the uncapped shared value.
  KINETICS::ISODESMICTOTAL = 1;
  double withTotal[kN];
  SPECIESFROMCOMPONENTS(withTotal, kN, kX.data());
  EXPECT_EQ(withTotal[0], shared);
}

TEST(BoltzmannResiduals, JacobiansEqualCentralDifferencesInEveryForm) {
  IdealRun();
  NonIdealCoefficients();
  ExpectJacobianMatchesDifferences(FUNCNONIDEAL, JACOBIANNONIDEAL, kX, "virial");
  ExpectJacobianMatchesDifferences(FUNCZ, JACOBIANZ, kX, "plain");

  COMMON_SPECIES::LNGAMMALIMITON = 1;
  double lng[kN];
  SPECIESFROMCOMPONENTS(lng, kN, kX.data());
  // At half the shared value the small difference steps cannot cross the point where the cap sets
  // in. The limits of species 1 and 2 stay out of reach, so capped and free rows are tested
  // together.
  COMMON_SPECIES::LNGAMMALIMIT(3) = lng[0] * 0.5;  // species 3 capped, well inside the kink
  ExpectJacobianMatchesDifferences(FUNCNONIDEAL, JACOBIANNONIDEAL, kX, "capped");
  COMMON_SPECIES::LNGAMMALIMITON = 0;

  COMMON_SPECIES::BM1MATRIXUSED = 1;
  ExpectJacobianMatchesDifferences(FUNCNONIDEAL, JACOBIANNONIDEAL, kX, "cross");

  KINETICS::ISODESMICTOTAL = 1;
  KINETICS::KEQ(1) = 0.6;  // K·X_1 = 0.24
  ExpectJacobianMatchesDifferences(FUNCNONIDEAL, JACOBIANNONIDEAL, kX, "cross, isodesmic");
  // The isodesmic switch stays on, so the last comparison combines it with the virial form.
  COMMON_SPECIES::BM1MATRIXUSED = 0;
  ExpectJacobianMatchesDifferences(FUNCNONIDEAL, JACOBIANNONIDEAL, kX, "virial, isodesmic");
}

}  // namespace
