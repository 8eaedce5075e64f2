// Unpacking of the model's equilibrium expressions and the constants formed
// from the equilibrium constants; runs on the fit thread before any solve.
#include "core/chemistry/equilibrium_tables.h"

#include <quadmath.h>

#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// The unset markers of the quadruple-precision constants.
const __float128 kUnsetQuadSpecies = static_cast<__float128>(1234567890123456789LL);
// Parsed from text because 1e500 lies beyond the range of a double literal.
const __float128 kUnsetQuadTerm = strtoflt128("1e500", nullptr);

// Looks only at the denominator, so a fraction stored as 4/2 counts as fractional. The marker
// tells users of the integer tables that the exponent must be taken from the FRACTION table.
int32_t WholeExponent(const FRACTION& f) { return f.DENOMINATOR == 1 ? f.NUMERATOR : kFractionalExponent; }

}  // namespace

// Must run before SPECIESKCALC, which reads the species map and the exponent tables filled here.
void SPECIESARRAYSINIT() {
  const int32_t r = KINETICS::NRXNS;
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  const auto& eq = MODELINFO::MODEL.EQINFO;
  // Resets the full capacity, not just the current model's species, so constants of a larger
  // earlier model cannot linger. SPECIESKCALC later overwrites the markers within the model's
  // range.
  for (int32_t i = 1; i <= kMaxSpecies; ++i) {
    SPECIESK(i) = -1.0;
    SPECIESKMASS(i) = -2.0;
    QPSPECIESK(i) = -kUnsetQuadSpecies;
    QPSPECIESKMASS(i) = kUnsetQuadSpecies;
    SPECIESRXN(i) = 0;
    for (int32_t c = 1; c <= kMaxComponents; ++c) {
      JTERMK(i, c) = 9.87654e-35;
      JTERMKMASS(i, c) = NO_VALUE;
      QPJTERMK(i, c) = kUnsetQuadTerm;
    }
  }
  // Maps each species to the expression that gives it. Species without one keep the 0 set above,
  // as do all species when KINETICMODEL is not 0; if two expressions named the same species, the
  // later would win.
  if (MODELINFO::MODEL.KINETICMODEL == 0)
    for (int32_t k = 1; k <= r; ++k) SPECIESRXN(eq.EEX(k).ISPECIES) = k;
  for (int32_t k = 1; k <= r; ++k) {
    for (int32_t j = 1; j <= r; ++j) EEXR(k, j) = FRACTION_COPY(eq.EEX(k).R(j));
    for (int32_t s = 1; s <= n; ++s) {
      EEXQ(k, s) = FRACTION_COPY(eq.EEX(k).Q(s));
      EEXQINT(k, s) = WholeExponent(EEXQ(k, s));
    }
  }
  for (int32_t c = 1; c <= m; ++c)
    for (int32_t i = 1; i <= n; ++i) {
      // Each derivative term is unpacked into a prefactor P, powers R of the equilibrium constants
      // and powers Q of the species concentrations.
      const auto& term = eq.J(i, c);
      JTERMP(i, c) = FRACTION_COPY(term.P);
      for (int32_t j = 1; j <= r; ++j) JTERMR(i, c, j) = FRACTION_COPY(term.R(j));
      for (int32_t s = 1; s <= n; ++s) {
        JTERMQ(i, c, s) = FRACTION_COPY(term.Q(s));
        JTERMQINT(i, c, s) = WholeExponent(JTERMQ(i, c, s));
      }
    }
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t c = 1; c <= m; ++c) CONREAL(c, i) = FRACTION_TO_REAL8(eq.CON(c, i));
}

// Puts the constants on a mass basis by multiplying in each molar mass to its stoichiometric
// power. For A + B = AB with masses 100, 50 and 150 the product is 150/(100·50) = 0.03, so 1e6
// becomes 3e4. Run it before SPECIESKCALC, which reads KEQMASS, and again after a change of masses
// or constants.
void OVERALLKCALC() {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  for (int32_t j = 1; j <= KINETICS::NRXNS; ++j) {
    double product = 1.0;
    for (int32_t s = 1; s <= n; ++s) {
      const int32_t nu = MODELINFO::MODEL.STOICH(j, s);
      if (nu == 0) continue;
      const double mass = COMMON_SPECIES::MOLARMASS(s);
      for (int32_t p = 0; p < (nu > 0 ? nu : -nu); ++p) product = nu > 0 ? product * mass : product / mass;
    }
    KINETICS::KEQMASS(j) = product * KINETICS::KEQ(j);
  }
}

void SPECIESKCALC() {
  const int32_t r = KINETICS::NRXNS;
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  const auto& keq = KINETICS::KEQ;
  const auto& keqMass = KINETICS::KEQMASS;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = SPECIESRXN(i);
    double a = 1.0, b = 1.0;
    __float128 qa = 1, qb = 1;
    // A species without an expression keeps the empty product, a constant of 1. Otherwise
    // constants 10 and 16 with exponents 1 and 1/2 give 10·4 = 40.
    if (k != 0)
      for (int32_t j = 1; j <= r; ++j) {
        b *= FRACTION_POWER_REAL8(keqMass(j), EEXR(k, j));
        a *= FRACTION_POWER_REAL8(keq(j), EEXR(k, j));
        qa *= FRACTION_POWER_REAL16(static_cast<__float128>(keq(j)), EEXR(k, j));
        qb *= FRACTION_POWER_REAL16(static_cast<__float128>(keqMass(j)), EEXR(k, j));
      }
    SPECIESK(i) = a;
    SPECIESKMASS(i) = b;
    QPSPECIESK(i) = qa;
    QPSPECIESKMASS(i) = qb;
  }
  for (int32_t c = 1; c <= m; ++c)
    for (int32_t i = 1; i <= n; ++i) {
      // The prefactor starts the product: 2 with constants 10 and 16 to the powers 1 and 1/2 gives
      // 2·10·4 = 80. Only the concentration powers are left for the Jacobian, so this must be
      // rerun whenever the constants change.
      double g = FRACTION_TO_REAL8(JTERMP(i, c));
      double h = g;
      __float128 q = FRACTION_TO_REAL16(JTERMP(i, c));
      for (int32_t j = 1; j <= r; ++j) {
        const double power = FRACTION_POWER_REAL8(keq(j), JTERMR(i, c, j));
        h *= FRACTION_POWER_REAL8(keqMass(j), JTERMR(i, c, j));
        g *= power;
        q *= static_cast<__float128>(power);
      }
      JTERMK(i, c) = g;
      JTERMKMASS(i, c) = h;
      QPJTERMK(i, c) = q;
    }
}

}  // namespace EQUILIBRIUMSOLVERS
