// Routines of the equilibrium simulation that no part of the system calls: a
// monomer-dimer mass balance solved point by point, and a quadratic root of
// the ideal single-species profile.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// For run iRun (the calling thread's CURRENTRUN) with n species: sets the
// dimer's reference ZPREFACTOR(2, iRun) = KEQ(1)·ZPREFACTOR(1, iRun)² and the
// meniscus values GAMMAREF(·, iRun) = 2·Σ BMTERM·ref + 1.5·Σ CMTERM·ref² (1
// without USEUPSILON); solves FUNCZ = 0 by NEWTONLU_SOLVE at every point
// ifirst..ilast from table(k, ·) (leading dimension 10000), leaving the
// solution there and 2·Σ BMTERM·x + 1.5·Σ CMTERM·x² in nonideal(k); takes
// integral(j) = ∫ r·table(·, j) dr. Returns (I₂·ref₂ − target₂) + ½(I₁·ref₁ −
// target₁). With ifirst > ilast only the references and factors are set.
double MONOMERDIMER_MASSBALANCE(const int32_t& iRun, const int32_t& n, const double* target, const int32_t& ifirst,
                                const int32_t& ilast, double* table, double* integral, double* nonideal);

// With D = a3² − a4², A = (a1/a2)·exp(a2·D) − 1, B = exp(a2·D/2)/a2 − 1 and
// C = a5·D/2: −(B + √(B² + 4·A·C))/(2·A), as IEEE arithmetic gives it.
double EQQUADRATICROOT(const double& a1, const double& a2, const double& a3, const double& a4, const double& a5);

}  // namespace EQUILIBRIUMRUNSIMULATE
