// Residuals and Jacobians of the non-ideal Boltzmann distribution that the
// equilibrium run simulation solves at one radius r of run i:
//   F_k(X) = E_k·exp(−ln γ_k(w(X))) − X_k,
//   E_k = exp(HALFSIGMA(k,i)·r² + LNBOLTZREF(k,i))·c_k,ref·γ_k,ref,
// with ln γ_k = 2·S1 + 1.5·S2 (S1 = Σ BMTERM·w, S2 = Σ CMTERM·w², optionally
// capped at LNGAMMALIMIT(k)) or, with cross-coefficients, 2·Σ_m BMCROSSTERM(k,m)·w_m.
// w = X, except that with ISODESMICTOTAL w_1 = X_1/(1 − K·X_1)², the total of
// the isodesmic chain in monomer units (K = KEQ(1)).
//
// Every routine works on CURRENTRUN of the calling thread, reads the module
// data below (filled by the equilibrium run simulation before a solve), keeps
// its work vectors on the stack and writes only its outputs.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace NEWTONFUNCTION {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxRuns;
using brunvel::kMaxSpecies;

// The terms of the current equilibrium run simulation.
struct BoltzmannTerms {
  FixedArray<double, Dim1(kMaxSpecies)> BMTERM;                          // BM1(k)·MOLARMASS(k)
  FixedArray<double, Dim1(kMaxSpecies)> CMTERM;                          // CM1(k)·MOLARMASS(k)²
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpecies)> BMCROSSTERM;  // cross (j, k)·MOLARMASS(k)
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> HALFSIGMA;       // coefficient of r²
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> LNBOLTZREF;      // −HALFSIGMA·r_ref²
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> ZPREFACTOR;      // c_ref·γ_ref of FUNCZ
  FixedArray<double, Dim1(kMaxRuns)> SOLVERADIUS;                        // r of the current solve, cm
};
inline constinit BoltzmannTerms theBoltzmannTerms{};
inline const bool theBoltzmannTermsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theBoltzmannTerms); });
inline auto& BMTERM = theBoltzmannTerms.BMTERM;
inline auto& CMTERM = theBoltzmannTerms.CMTERM;
inline auto& BMCROSSTERM = theBoltzmannTerms.BMCROSSTERM;
inline auto& HALFSIGMA = theBoltzmannTerms.HALFSIGMA;
inline auto& LNBOLTZREF = theBoltzmannTerms.LNBOLTZREF;
inline auto& ZPREFACTOR = theBoltzmannTerms.ZPREFACTOR;
inline auto& SOLVERADIUS = theBoltzmannTerms.SOLVERADIUS;

// ln of the Boltzmann factor of species j in run iRun at radius r (cm).
inline double BoltzmannExponent(int32_t j, int32_t iRun, double r) {
  return HALFSIGMA(j, iRun) * r * r + LNBOLTZREF(j, iRun);
}

// F(1..N): residuals of the full form. N < 1 writes nothing.
void FUNCNONIDEAL(double* F, const int32_t& N, const double* X);
// J(k, j) = ∂F_k/∂X_j, column by column with leading dimension N; exact in
// every form (a capped ln γ is constant).
void JACOBIANNONIDEAL(double* J, const int32_t& N, const double* X);
// The plain virial form: F_k = ZPREFACTOR(k,i)·exp(HALFSIGMA·r² + LNBOLTZREF − 2·S1 − 1.5·S2) − X_k.
void FUNCZ(double* F, const int32_t& N, const double* X);
void JACOBIANZ(double* J, const int32_t& N, const double* X);

}  // namespace NEWTONFUNCTION

// LNG(1..N) = ln γ_k for the concentrations X, by the rules of FUNCNONIDEAL.
void SPECIESFROMCOMPONENTS(double* LNG, const int32_t& N, const double* X);
