// Reaction quotients and mass-action rate terms of a species mixture, and the
// two sides of a model constraint between equilibrium constants.
//
// Q(j) = Π_s c(s)^ν(j, s) over the species of reaction j (a reactant at zero
// concentration is left out of Q); RF(j) = KF(j)·Π_reactants c^−ν (0 without
// a reactant, and 0 when a reactant is at zero) and RR(j) = KR(j)·Π_products
// c^ν (0 without a product). KF, KR and the equilibrium constants are molar,
// so the concentrations must be molar too.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMSOLVERS {

// conc holds NSPECIES molar concentrations; Q (and RF, RR when given, both or
// neither) receive 95 entries, those beyond NRXNS set to 1.
void RXNQUOTIENTS(const double* conc, double* Q, double* RF = nullptr, double* RR = nullptr);

// Status of CONSTRAINTEVAL.
inline constexpr int32_t kConstraintOk = 0;
inline constexpr int32_t kConstraintMalformed = 1;

// Both sides of constraint n ("K1*K2 = K3": products of constants named by
// "K" and a reaction number of one or two digits; "*" counts as a blank and
// any other character outside a K term is ignored) for the constants K
// (K[0] is reaction 1). A text without "=" has the left side 1. A constraint
// number outside the model's list, or a "K" that is not followed by a number
// naming one of reactions 1..NRXNS, gives NaN sides and kConstraintMalformed;
// nothing outside K is read.
int32_t CONSTRAINTEVAL(const int32_t& n, const double* K, double* sides);

}  // namespace EQUILIBRIUMSOLVERS
