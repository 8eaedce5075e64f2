// The verification listing of one simulated equilibrium run (debug output
// 27): the profile against the one recomputed from the meniscus values, the
// reaction quotients against the equilibrium constants, and every
// component's amount at loading and in the profile.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// The debug output that asks for the listing.
inline constexpr int32_t kVerifyOutput = 27;

// sigma(j) = ω²/S2D(j), cm⁻²; r(1..npts) the run's radii; conc(i, j) the
// simulated profile, mol/L, point index first with leading dimension npts;
// ceq the meniscus concentrations; x0 the loaded amounts. The points listed
// are the calling thread's debug radii that lie within 1..npts.
void EQRUNSIM_VERIFY(const double* sigma, const int32_t& npts, const double& rm, const int32_t& ifirst,
                     const int32_t& ilast, const double* r, const double* conc, const double* ceq, const double* x0);

}  // namespace EQUILIBRIUMRUNSIMULATE
