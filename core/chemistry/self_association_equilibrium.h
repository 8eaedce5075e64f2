// The equilibrium of a model with an infinite self-association, which the
// equilibrium calculation hands to the closed-form isodesmic solution instead
// of iterating: directly through QUADROOTSOLVE when the non-ideality is taken
// from the chain's total (ISODESMICTOTAL), otherwise through one kinetics step
// of length 0 with the isodesmic equilibrium model 8.
#pragma once

#include <cstdint>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/numerics/arrays.h"

namespace EQUILIBRIUMSOLVERS {

// Method code of the Newton-Raphson equilibrium, which would call back into
// the equilibrium calculation.
inline constexpr int32_t kNewtonRaphsonMethod = 3;

// Fills CONCNMER(·, ·, slot.run) with the equilibrium n-mers from the slot's
// input (species 1, and species 3 for a second self-association) and, in the
// homogeneous mode, puts the distribution on the run's plot. Returns 0, or 1
// when the solve was refused (inside a parallel region, a method pair that
// leads back into the equilibrium calculation, no run) or failed; the reason
// is written on fit-status line 4.
int32_t SelfAssociationEquilibrium(const EquilibriumSlot& slot, brunvel::Logical display);

}  // namespace EQUILIBRIUMSOLVERS
