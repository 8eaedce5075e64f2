// The non-ideal Boltzmann residuals, their exact Jacobians and ln γ.
//
// ∂F_k/∂X_j = −E_k·g_k·Σ_m (∂ln γ_k/∂w_m)·(∂w_m/∂X_j) − δ_kj, g_k = exp(−ln γ_k),
// with ∂ln γ_k/∂w_m = 2·BMTERM(m) + 3·CMTERM(m)·w_m (virial; 0 where the cap
// holds) or 2·BMCROSSTERM(k, m), and ∂w_1/∂X_1 = (1 + K·X_1)/(1 − K·X_1)³ for
// the isodesmic total (1 otherwise, w diagonal in X).
#include "core/chemistry/boltzmann_residuals.h"

#include <cmath>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"

namespace NEWTONFUNCTION {

namespace {

// ln γ and what its derivative needs, for one concentration vector.
struct Activity {
  // The concentrations that enter ln γ, indexed from 0, while the module arrays count species from
  // 1.
  double w[kMaxSpecies];
  double dwdx[kMaxSpecies];
  double lnGamma[kMaxSpecies];
  // Set where the limit replaced ln γ, which tells JACOBIANNONIDEAL to use a zero derivative.
  bool capped[kMaxSpecies];
};

// The single source of ln γ for the residual, its Jacobian and SPECIESFROMCOMPONENTS, so the three
// cannot drift apart. N must not exceed kMaxSpecies, the size of the work arrays.
void ActivityEvaluate(int32_t N, const double* X, Activity& a) {
  for (int32_t k = 0; k < N; ++k) {
    a.w[k] = X[k];
    a.dwdx[k] = 1.0;
    a.capped[k] = false;
  }
  // Only species 1 is converted, and K·X_1 must stay below 1, since the division fails at 1. With
  // K = 0.5 and X_1 = 1, u is 0.5, w_1 is 4 and its derivative 12.
  if (KINETICS::ISODESMICTOTAL != 0) {
    const double K = KINETICS::KEQ(1);
    const double u = 1.0 - K * X[0];
    a.w[0] = X[0] / (u * u);
    a.dwdx[0] = (1.0 + K * X[0]) / (u * u * u);
  }
  // Cross-coefficients give each species its own sum. The early return means that the limit is not
  // applied in this form and the capped flags stay false.
  if (COMMON_SPECIES::BM1MATRIXUSED != 0) {
    for (int32_t j = 1; j <= N; ++j) {
      double sum = 0.0;
      for (int32_t k = 1; k <= N; ++k) sum += BMCROSSTERM(j, k) * a.w[k - 1];
      a.lnGamma[j - 1] = 2.0 * sum;
    }
    return;
  }
  double s1 = 0.0, s2 = 0.0;
  for (int32_t k = 1; k <= N; ++k) {
    s1 += BMTERM(k) * a.w[k - 1];
    s2 += CMTERM(k) * a.w[k - 1] * a.w[k - 1];
  }
  // Without cross-coefficients the species share one value; only their limits can make them
  // differ.
  const double shared = 2.0 * s1 + 1.5 * s2;
  for (int32_t k = 1; k <= N; ++k) {
    a.lnGamma[k - 1] = shared;
    if (COMMON_SPECIES::LNGAMMALIMITON != 0 && shared > COMMON_SPECIES::LNGAMMALIMIT(k)) {
      a.lnGamma[k - 1] = COMMON_SPECIES::LNGAMMALIMIT(k);
      a.capped[k - 1] = true;
    }
  }
}

// exp(HALFSIGMA·r² + LNBOLTZREF) for species k of run i.
double IdealFactor(int32_t k, int32_t i) {
  const double r = SOLVERADIUS(i);
  return std::exp(HALFSIGMA(k, i) * r * r + LNBOLTZREF(k, i));
}

// The factor E_k, which does not depend on X. That is why the Jacobian needs only the derivative
// of ln γ.
double ReferenceAmount(int32_t k, int32_t i) {
  return IdealFactor(k, i) * EQUILIBRIUMSOLVERS::EQCONCOUT(k, i) * EQUILIBRIUMRUNSIMULATE::GAMMAREF(k, i);
}

// e_k = ZPREFACTOR(k,i)·exp(HALFSIGMA·r² + LNBOLTZREF − 2·S1 − 1.5·S2) with w = X.
void ZTerms(int32_t N, const double* X, double* e) {
  // Uses X directly, without the isodesmic conversion, cross-coefficients or limit. FUNCZ and
  // JACOBIANZ share it and so describe the same function.
  const int32_t i = COMMON_UNCLASSIFIED::CURRENTRUN;
  const double r = SOLVERADIUS(i);
  double s1 = 0.0, s2 = 0.0;
  for (int32_t j = 1; j <= N; ++j) {
    s1 += BMTERM(j) * X[j - 1];
    s2 += CMTERM(j) * X[j - 1] * X[j - 1];
  }
  for (int32_t k = 1; k <= N; ++k)
    e[k - 1] = ZPREFACTOR(k, i) * std::exp(HALFSIGMA(k, i) * r * r + LNBOLTZREF(k, i) - 2.0 * s1 - 1.5 * s2);
}

}  // namespace

void FUNCNONIDEAL(double* F, const int32_t& N, const double* X) {
  if (N < 1) return;
  const int32_t i = COMMON_UNCLASSIFIED::CURRENTRUN;
  Activity a;
  ActivityEvaluate(N, X, a);
  for (int32_t k = 1; k <= N; ++k) F[k - 1] = ReferenceAmount(k, i) * std::exp(-a.lnGamma[k - 1]) - X[k - 1];
}

void JACOBIANNONIDEAL(double* J, const int32_t& N, const double* X) {
  if (N < 1) return;
  const int32_t i = COMMON_UNCLASSIFIED::CURRENTRUN;
  const bool cross = COMMON_SPECIES::BM1MATRIXUSED != 0;
  Activity a;
  ActivityEvaluate(N, X, a);
  for (int32_t k = 1; k <= N; ++k) {
    const double e = ReferenceAmount(k, i) * std::exp(-a.lnGamma[k - 1]);
    for (int32_t j = 1; j <= N; ++j) {
      // Stays 0 for a capped species, whose row is then just -1 on the diagonal.
      double dLnGamma = 0.0;
      if (cross)
        dLnGamma = 2.0 * BMCROSSTERM(k, j);
      else if (!a.capped[k - 1])
        dLnGamma = 2.0 * BMTERM(j) + 3.0 * CMTERM(j) * a.w[j - 1];
      double value = -e * dLnGamma * a.dwdx[j - 1];
      if (j == k) value -= 1.0;
      // Column by column: with N = 2, ∂F_1/∂X_2 goes to J[2].
      J[(j - 1) * N + (k - 1)] = value;
    }
  }
}

void FUNCZ(double* F, const int32_t& N, const double* X) {
  if (N < 1) return;
  // F first receives the exponential terms and then loses X, so F and X must not be the same
  // array.
  ZTerms(N, X, F);
  for (int32_t k = 0; k < N; ++k) F[k] -= X[k];
}

void JACOBIANZ(double* J, const int32_t& N, const double* X) {
  if (N < 1) return;
  double e[kMaxSpecies];
  ZTerms(N, X, e);
  for (int32_t k = 1; k <= N; ++k)
    for (int32_t j = 1; j <= N; ++j) {
      // The derivative of 2·S1 + 1.5·S2 with respect to X_j, times the species' exponential term.
      double value = -(2.0 * BMTERM(j) + 3.0 * CMTERM(j) * X[j - 1]) * e[k - 1];
      if (j == k) value -= 1.0;
      J[(j - 1) * N + (k - 1)] = value;
    }
}

}  // namespace NEWTONFUNCTION

// Needs no current run or radius: ln γ depends only on X and the interaction terms.
void SPECIESFROMCOMPONENTS(double* LNG, const int32_t& N, const double* X) {
  if (N < 1) return;
  NEWTONFUNCTION::Activity a;
  NEWTONFUNCTION::ActivityEvaluate(N, X, a);
  for (int32_t k = 0; k < N; ++k) LNG[k] = a.lnGamma[k];
}
