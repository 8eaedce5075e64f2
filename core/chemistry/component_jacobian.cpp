// Component Jacobian from the model's Jacobian terms, in double or quadruple
// precision; whole exponents between −2 and 2 are multiplied out.
#include "core/chemistry/component_jacobian.h"

#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// Two overloads under one name let the templates below pick the power routine that matches their
// precision.
double FractionPower(double x, const FRACTION& f) { return FRACTION_POWER_REAL8(x, f); }
__float128 FractionPower(__float128 x, const FRACTION& f) { return FRACTION_POWER_REAL16(x, f); }

// Multiplies |q| times and inverts at the end for a negative exponent, so x = 0 is not allowed
// there. For q = -3 the result is 1 / x³.
template <class T>
T WholePower(T x, int32_t q) {
  T p = 1;
  for (int32_t i = 0; i < (q < 0 ? -q : q); ++i) p *= x;
  return q < 0 ? 1 / p : p;
}

// The factor of species s in term (i, c); the component's own species carries
// the scaling 1/R(S) of the variable: z(S)^Q / R(S)^(Q + 1).
template <class T>
void ApplySpeciesFactor(T& t, T z, T R, int32_t q, const FRACTION& exact, bool own) {
  // For other species the factor is (z/R)^Q, and an exponent of 0 leaves the term alone.
  if (!own) {
    switch (q) {
      case 0: break;
      case 1: t *= z / R; break;
      case 2: { const T v = z / R; t *= v * v; break; }
      case -1: t *= R / z; break;
      case -2: { const T v = R / z; t *= v * v; break; }
      case kFractionalExponent: t *= FractionPower(z / R, exact); break;
      default: t *= WholePower(z / R, q);
    }
    return;
  }
  switch (q) {
    case 0: t /= R; break;
    case 1: t /= R * R; t *= z; break;
    case 2: t /= R * R * R; t *= z * z; break;
    case -1: t /= z; break;
    case -2: t *= R; t /= z * z; break;
    case kFractionalExponent:
      // kFractionalExponent marks an exponent held as an exact fraction. For 1/2 the factor is
      // (1/R)^(3/2) · z^(1/2).
      t *= FractionPower(1 / R, FRACTION_ADD_INT(exact, 1));
      t *= FractionPower(z, exact);
      break;
    // For q = 3 this gives z³ / R⁴, the same rule as the cases written out above.
    default: t *= WholePower(1 / R, q + 1) * WholePower(z, q);
  }
}

// Fills D with the derivative of each species by each component variable, then sums the species
// into components with CONREAL.
template <class T, class K>
void Jacobian(const EquilibriumSlot& slot, const K& constant, double* J) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  T z[kMaxSpecies], R[kMaxSpecies];
  T D[kMaxSpecies][kMaxComponents];
  for (int32_t s = 1; s <= n; ++s) {
    R[s - 1] = slot.Factor(s);
    // z carries the factor R, so z / R in the species factors gives back the slot's own value.
    z[s - 1] = static_cast<T>(slot.Out(s)) * R[s - 1];
  }
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t c = 1; c <= m; ++c) {
      const int32_t own = COMMON_SPECIES::COMPONENTISSPECIES(c);
      T t = R[i - 1] * constant(i, c);
      // A zero term skips the product, which saves work and keeps it zero: a zero z with a
      // negative exponent would otherwise turn it into NaN.
      if (t != 0)
        for (int32_t s = 1; s <= n; ++s)
          ApplySpeciesFactor(t, z[s - 1], R[s - 1], JTERMQINT(i, c, s), JTERMQ(i, c, s), s == own);
      D[i - 1][c - 1] = t;
    }
  for (int32_t c = 1; c <= m; ++c)
    for (int32_t k = 1; k <= m; ++k) {
      T sum = 0;
      for (int32_t i = 1; i <= n; ++i) sum += static_cast<T>(CONREAL(k, i)) * D[i - 1][c - 1];
      // Row k, column c, with the fixed leading dimension rather than m. The sum is kept in the
      // working precision and narrowed only here.
      J[(c - 1) * kJacobianLeadingDimension + (k - 1)] = static_cast<double>(sum);
    }
}

}  // namespace

// Developer option 8 selects quadruple precision, with the constants taken from QPJTERMK so that
// they are not limited to double. J is double either way.
void COMPONENTJACOBIAN(const EquilibriumSlot& slot, double* J) {
  if (FITINFO::DEVELOPEROPTIONS(8) != 0)
    Jacobian<__float128>(slot, [](int32_t i, int32_t c) { return QPJTERMK(i, c); }, J);
  else
    Jacobian<double>(slot, [](int32_t i, int32_t c) { return JTERMK(i, c); }, J);
}

}  // namespace EQUILIBRIUMSOLVERS
