// The pressure in a spinning cell of compressible solvent and what it does to
// the solvent density and to each species' s and D along the run's grid.
#pragma once

#include <cstdint>

// For run `run` spun at omegaSq (rad²/s²): with u = ½·ρ0·β·ω²·(R² − Rm²) at
// each grid point R of SIMRADIUS(·, 1, run),
//   density  ρ(R) = ρ0 / (1 − u),   pressure  P(R) = −ln(1 − u) / β,
//   s(R) = SED0 · (1 − v̄·ρ(R)) / (1 − v̄·ρ0),
// and with a viscosity pressure coefficient γ (first developer value, NO_VALUE
// counting as 0) s(R) and D(R) = DIFF0 are further divided by 1 + γ·P(R).
// Fills OBJECTIVE::COMPRESSPROFILE(·, run), COMMON_SPECIES::SPRESSURE(·, ·, run)
// (entry NRADII + 1 is 0) and, with γ ≠ 0, DPRESSURE(1..NRADII, ·, run).
// β = 0 takes the limit P = ½·ρ0·ω²·(R² − Rm²), ρ = ρ0. A point with u ≥ 1
// (the solvent cannot be compressed that far) or a profile that is not finite
// writes nothing and stops the fit with a status text naming the run.
// With GNLOG the profile is listed in the text log as one block.
void COMPRESSIBILITY_PROFILE(const int32_t& run, const double& omegaSq);
