// CANDNSOLVE: the concentrations at one radial point of a non-ideal
// equilibrium run, c_i·exp(g_i(c)) = CONCEQ_i·UPSILON_i·exp(EXPARG1_i·r² + EXPARG2_i),
// solved with NLEQSOLVE on the non-ideal Boltzmann residuals.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// For run iRun (which must be the calling thread's CURRENTRUN) at the radius
// SOLVERADIUS(iRun): writes the meniscus factors GAMMAREF(1..n, iRun), the
// concentrations x(1..n) and the non-ideality values nonI (only nonI(1), the
// cross-term ratio, in the cross-term form). status: on entry the solver's
// trace request for a logged point; on return 0 when the point is solved
// (codes 1 and 2, or 3 with every residual within 10·τ), else the solver's
// termination code (4 at its iteration limit).
void CANDNSOLVE(const int32_t& iRun, double* x, const int32_t& n, double* nonI, int32_t& status);

}  // namespace EQUILIBRIUMRUNSIMULATE
