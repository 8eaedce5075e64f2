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
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace EQUILIBRIUMSOLVERS {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxComponents;
using brunvel::kMaxReactions;
using brunvel::kMaxSpecies;

// Marks an exponent that is not a whole number.
inline constexpr int32_t kFractionalExponent = 99;

// The active model's equilibrium expressions and constants.
struct EquilibriumTables {
  FixedArray<int32_t, Dim1(kMaxSpecies)> SPECIESRXN;  // expression giving each species, 0 none
  FixedArray<FRACTION, Dim1(kMaxReactions), Dim1(kMaxReactions)> EEXR;
  FixedArray<FRACTION, Dim1(kMaxReactions), Dim1(kMaxSpecies)> EEXQ;
  FixedArray<int32_t, Dim1(kMaxReactions), Dim1(kMaxSpecies)> EEXQINT;
  FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMP;
  FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxReactions)> JTERMR;
  FixedArray<FRACTION, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxSpecies)> JTERMQ;
  FixedArray<int32_t, Dim1(kMaxSpecies), Dim1(kMaxComponents), Dim1(kMaxSpecies)> JTERMQINT;
  FixedArray<double, Dim1(kMaxComponents), Dim1(kMaxSpecies)> CONREAL;       // amount of component in species
  FixedArray<double, Dim1(kMaxSpecies)> SPECIESK;                            // from KEQ; unset -1
  FixedArray<double, Dim1(kMaxSpecies)> SPECIESKMASS;                        // from KEQMASS; unset -2
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMK;        // unset +9.87654e-35
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxComponents)> JTERMKMASS;    // unset NO_VALUE
  FixedArray<__float128, Dim1(kMaxSpecies)> QPSPECIESK;                      // unset -1234567890123456789
  FixedArray<__float128, Dim1(kMaxSpecies)> QPSPECIESKMASS;                  // unset +1234567890123456789
  FixedArray<__float128, Dim1(kMaxSpecies), Dim1(kMaxComponents)> QPJTERMK;  // unset 1e500
};
inline constinit EquilibriumTables theEquilibriumTables{};
inline const bool theEquilibriumTablesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theEquilibriumTables); });
inline auto& SPECIESRXN = theEquilibriumTables.SPECIESRXN;
inline auto& EEXR = theEquilibriumTables.EEXR;
inline auto& EEXQ = theEquilibriumTables.EEXQ;
inline auto& EEXQINT = theEquilibriumTables.EEXQINT;
inline auto& JTERMP = theEquilibriumTables.JTERMP;
inline auto& JTERMR = theEquilibriumTables.JTERMR;
inline auto& JTERMQ = theEquilibriumTables.JTERMQ;
inline auto& JTERMQINT = theEquilibriumTables.JTERMQINT;
inline auto& CONREAL = theEquilibriumTables.CONREAL;
inline auto& SPECIESK = theEquilibriumTables.SPECIESK;
inline auto& SPECIESKMASS = theEquilibriumTables.SPECIESKMASS;
inline auto& JTERMK = theEquilibriumTables.JTERMK;
inline auto& JTERMKMASS = theEquilibriumTables.JTERMKMASS;
inline auto& QPSPECIESK = theEquilibriumTables.QPSPECIESK;
inline auto& QPSPECIESKMASS = theEquilibriumTables.QPSPECIESKMASS;
inline auto& QPJTERMK = theEquilibriumTables.QPJTERMK;

// Unpacks MODEL's EQINFO within the current counts and marks the constants unset.
void SPECIESARRAYSINIT();
// KEQMASS(j) = KEQ(j) · Π_s MOLARMASS(s)^STOICH(j, s).
void OVERALLKCALC();
// Forms every species and term constant from KEQ and KEQMASS.
void SPECIESKCALC();

}  // namespace EQUILIBRIUMSOLVERS
