// Stoichiometry transforms of the kinetics and equilibrium inner loops; small
// whole exponents are multiplied out, others take the exact fraction power.
#include "core/chemistry/stoichiometry_transforms.h"

#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// t times y^e: small whole exponents by multiplication and division.
void ApplyPowerReal8(double& t, double y, int32_t e, const FRACTION& exact) {
  // Only the listed values of e are multiplied out. Every other e ignores its own value and takes
  // the power from exact, so both arguments must describe the same exponent. With t = 5, y = 2 and
  // e = -2 the result is 5 / 4 = 1.25.
  switch (e) {
    case 1: t *= y; break;
    case 2: t *= y * y; break;
    case 3: t *= y * y * y; break;
    case 4: { const double q = y * y; t *= q * q; break; }
    case -1: t /= y; break;
    case -2: t /= y * y; break;
    case -3: t /= y * y * y; break;
    case -4: { const double q = y * y; t /= q * q; break; }
    default: t *= FRACTION_POWER_REAL8(y, exact);
  }
}

// The same in quadruple precision: the powers 1, −1, 2 and 3 are formed in
// quadruple precision, the squares and cubes that divide in double precision.
void ApplyPowerReal16(__float128& t, double y, int32_t e, const FRACTION& exact) {
  const __float128 q = y;
  switch (e) {
    case 1: t *= q; break;
    case 2: t *= q * q; break;
    case 3: t *= q * q * q; break;
    // The square is rounded to double before it is widened, so only the second squaring runs in
    // quadruple precision, unlike the cube above.
    case 4: { const __float128 s = y * y; t *= s * s; break; }
    case -1: t /= q; break;
    case -2: t /= static_cast<__float128>(y * y); break;
    case -3: t /= static_cast<__float128>(y * y * y); break;
    case -4: { const __float128 s = y * y; t /= s * s; break; }
    default: t *= static_cast<__float128>(FRACTION_POWER_REAL8(y, exact));
  }
}

}  // namespace

void SPECIESFROMEXTENTS(const double* v, double* y) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t r = KINETICS::NRXNS;
  for (int32_t s = 1; s <= n; ++s)
    for (int32_t j = 1; j <= r; ++j) {
      const int32_t nu = KINETICS::STOICH(s, j);
      // The change is added to what y already holds, so the caller puts the starting amounts there
      // first: 1.0 with coefficient -2 and extent 0.1 ends at 0.8.
      if (nu != 0) y[s - 1] += nu * v[j - 1];
    }
}

void COMPONENTTOTALSQ(const double* K, const __float128* KQ, double* y) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const bool quad = FITINFO::DEVELOPEROPTIONS(8) != 0;
  for (int32_t i = 1; i <= n; ++i) {
    // A species without an expression keeps its value and serves as input to the others. Because y
    // is updated in place, an expression sees new values of lower-numbered species but still the
    // old values of higher-numbered ones.
    const int32_t k = SPECIESRXN(i);
    if (k == 0) continue;
    if (quad) {
      __float128 t = KQ[i - 1];
      for (int32_t s = 1; s <= n; ++s) {
        const int32_t e = EEXQINT(k, s);
        // The species' own old value must stay out of the product that replaces it.
        if (s != i && e != 0) ApplyPowerReal16(t, y[s - 1], e, EEXQ(k, s));
      }
      // Rounding to double waits until the whole product is formed.
      y[i - 1] = static_cast<double>(t);
    } else {
      double t = K[i - 1];
      for (int32_t s = 1; s <= n; ++s) {
        const int32_t e = EEXQINT(k, s);
        if (s != i && e != 0) ApplyPowerReal8(t, y[s - 1], e, EEXQ(k, s));
      }
      y[i - 1] = t;
    }
  }
}

void MASSBALANCEFUNC(const EquilibriumSlot& slot, const double* x, double* f) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  // The trial values go in first because the expressions evaluated next read them from slot.out.
  for (int32_t c = 1; c <= m; ++c) slot.Out(COMMON_SPECIES::COMPONENTISSPECIES(c)) = x[c - 1];
  COMPONENTTOTALSQ(SPECIESK.data(), QPSPECIESK.data(), slot.out);
  double w[kMaxSpecies];
  for (int32_t s = 1; s <= n; ++s)
    w[s - 1] = slot.homogeneous != 0 ? slot.Out(s) - slot.In(s) : slot.Out(s) * slot.Factor(s) - slot.Target(s);
  for (int32_t c = 1; c <= m; ++c) {
    double sum = 0.0;
    for (int32_t s = 1; s <= n; ++s) sum += CONREAL(c, s) * w[s - 1];
    f[c - 1] = sum;
  }
}

}  // namespace EQUILIBRIUMSOLVERS
