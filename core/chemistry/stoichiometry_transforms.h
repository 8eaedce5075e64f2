// Species concentrations from reaction extents, from free component
// concentrations (the equilibrium expressions), and the component mass
// balances of one equilibrium solve.
#pragma once

#include <cstdint>

#include "core/chemistry/equilibrium_slot.h"

namespace EQUILIBRIUMSOLVERS {

// y(s) += Σ_j STOICH(s, j)·v(j); v has NRXNS extents, y NSPECIES entries.
void SPECIESFROMEXTENTS(const double* v, double* y);
// Every species that an expression gives is recomputed from y in increasing
// species number: y(i) = K(i)·Π_s y(s)^EEXQ(k, s) (KQ in quadruple precision
// under developer option 8). K, KQ and y hold NSPECIES entries.
void COMPONENTTOTALSQ(const double* K, const __float128* KQ, double* y);
// Puts the trial component concentrations x into the slot's species vector,
// evaluates every other species with the molar constants, and returns in f
// the mismatch of each component's total:
//   homogeneous    f(c) = Σ_s CONREAL(c, s)·(out(s) − in(s))
//   inhomogeneous  f(c) = Σ_s CONREAL(c, s)·(out(s)·factor(s) − target(s)).
void MASSBALANCEFUNC(const EquilibriumSlot& slot, const double* x, double* f);

}  // namespace EQUILIBRIUMSOLVERS
