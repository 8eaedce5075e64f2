// The Jacobian of the component mass balances of one equilibrium solve with
// respect to the (scaled) free component concentrations.
//
// With z_s = c_s·R_s (R the slot's factors) and the scaled variables
// z_c = x_c·R(S_c), S_c the species of component c:
//   J(k, c) = Σ_i CONREAL(k, i)·R_i·∂c_i/∂x_c / R(S_c),
// each ∂c_i/∂x_c the ready-made monomial JTERMK(i, c)·Π_s c_s^JTERMQ(i, c, s).
#pragma once

#include <cstdint>

#include "core/chemistry/equilibrium_slot.h"

namespace EQUILIBRIUMSOLVERS {

// Leading dimension of the Jacobian: element (k, c) at (c − 1)·12 + (k − 1).
inline constexpr int32_t kJacobianLeadingDimension = brunvel::kMaxComponents;

// Quadruple precision under developer option 8, each entry rounded once.
void COMPONENTJACOBIAN(const EquilibriumSlot& slot, double* J);

}  // namespace EQUILIBRIUMSOLVERS
