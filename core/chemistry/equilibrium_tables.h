// The model's equilibrium description unpacked into flat tables that the
// per-point solvers index directly, and the numeric constants of every
// equilibrium expression and Jacobian term formed from the current equilibrium
// constants (double and quadruple precision, molar and mass units).
//
// Expression k gives species i = SPECIESRXN⁻¹(k) as
//   c_i = SPECIESK(i) · Π_s c_s^EEXQ(k, s),  SPECIESK(i) = Π_j KEQ(j)^EEXR(k, j);
// term (i, c) is ∂c_i/∂x_c = JTERMK(i, c) · Π_s c_s^JTERMQ(i, c, s),
//   JTERMK(i, c) = JTERMP(i, c) · Π_j KEQ(j)^JTERMR(i, c, j).
// The integer tables hold an exponent's numerator when its denominator is 1,
// else 99 (the reader then takes the general fraction power).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/numerics/fraction.h"
#include "core/data/records/core_capacities.h"

namespace EQUILIBRIUMSOLVERS {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxComponents;
using brunvel::kMaxReactions;
using brunvel::kMaxSpecies;

// Marks an exponent that is not a whole number.
inline constexpr int32_t kFractionalExponent = 99;

inline FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESRXN;  // expression giving each species, 0 none
inline FixedArray<FRACTION, Dim1(kMaxReactions), Dim1(kMaxReactions)> EEXR;
inline FixedArray<FRACTION, Dim1(kMaxReactions), Dim1(kMaxSpecies)> EEXQ;
inline FixedArray<int32_t, Dim1(kMaxReactions), Dim1(kMaxSpecies)> EEXQINT;
inline FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMP;
inline FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxReactions)> JTERMR;
inline FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxSpecies)> JTERMQ;
inline FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxSpecies)> JTERMQINT;
inline FixedArray<double, Dim1(kMaxComponents), Dim1(kMaxSpecies)> CONREAL;  // amount of component in species
inline FixedArray<double, Dim1(kMaxSpecies)> SPECIESK;       // from KEQ; unset -1
inline FixedArray<double, Dim1(kMaxSpecies)> SPECIESKMASS;   // from KEQMASS; unset -2
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMK;      // unset +9.87654e-35
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMKMASS;  // unset NO_VALUE
inline FixedArray<__float128, Dim1(kMaxSpecies)> QPSPECIESK;      // unset -1234567890123456789
inline FixedArray<__float128, Dim1(kMaxSpecies)> QPSPECIESKMASS;  // unset +1234567890123456789
inline FixedArray<__float128, Dim1(kMaxSpecies), Dim1(kMaxComponents)> QPJTERMK;  // unset 1e500

// Unpacks MODEL's EQINFO within the current counts and marks the constants unset.
void SPECIESARRAYSINIT();
// KEQMASS(j) = KEQ(j) · Π_s MOLARMASS(s)^STOICH(j, s).
void OVERALLKCALC();
// Forms every species and term constant from KEQ and KEQMASS.
void SPECIESKCALC();

}  // namespace EQUILIBRIUMSOLVERS
