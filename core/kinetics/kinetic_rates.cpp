// Mass-action rates and Jacobians in the reaction extents.
#include "core/kinetics/kinetic_rates.h"

#include <array>

#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"

namespace KINETICSTEPMODULE {

namespace {

using Species = std::array<double, brunvel::kMaxSpecies>;

// Supplies the right-hand sides and Jacobians that the integrators call while they advance one
// point's reaction extents. A callback receives the point's starting molar concentrations through
// RPAR, rebuilds the current species from them and the extents, and forms forward minus reverse
// mass-action rates. Nothing is kept between calls, but stoichiometry and rate constants are read
// from the shared KINETICS and COMMON_SPECIES records, so these must stay unchanged during an
// integration. A second set of routines holds the same equations multiplied out for one
// four-species scheme, and AbcdRoutinesChosen tells the caller whether that set applies.
double IntegerPower(double x, int32_t n) {
  double p = 1.0;
  for (int32_t i = 0; i < n; ++i) p *= x;
  return p;
}

// c = c0 + S·ξ over the model's species.
void SpeciesAt(const double* c0, const double* xi, Species& c) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const int32_t nRxns = KINETICS::NRXNS;
  for (int32_t j = 1; j <= nSpecies; ++j) {
    // Starts afresh from c0 each time, so rounding does not build up over calls. The result is not
    // clipped: a trial extent that overshoots gives a negative concentration, which goes into the
    // products as it is.
    double v = c0[j - 1];
    for (int32_t r = 1; r <= nRxns; ++r) {
      const int32_t nu = KINETICS::STOICH(j, r);
      if (nu != 0) v += nu * xi[r - 1];
    }
    c[static_cast<size_t>(j - 1)] = v;
  }
}

void Rates(const double* xi, double* F, const double* c0) {
  Species c;
  SpeciesAt(c0, xi, c);
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  for (int32_t r = 1; r <= KINETICS::NRXNS; ++r) {
    // Both sides start at the bare rate constant, so a side without species keeps a constant rate.
    double forward = KINETICS::KF(r);
    double reverse = KINETICS::KR(r);
    for (int32_t j = 1; j <= nSpecies; ++j) {
      const int32_t nu = KINETICS::STOICH(j, r);
      if (nu < 0) forward *= IntegerPower(c[static_cast<size_t>(j - 1)], -nu);
      if (nu > 0) reverse *= IntegerPower(c[static_cast<size_t>(j - 1)], nu);
    }
    F[r - 1] = forward - reverse;
  }
}

// Σ over the species j on one side of reaction r (sign −1 reactants, +1
// products) of |ν|·STOICH(j, q)·c(j)^(|ν|−1)·Π_{other k on that side} c(k)^|ν_k|.
double SideDerivative(int32_t r, int32_t q, int32_t sign, const Species& c) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  double sum = 0.0;
  for (int32_t j = 1; j <= nSpecies; ++j) {
    const int32_t nu = sign * KINETICS::STOICH(j, r);
    const int32_t dq = KINETICS::STOICH(j, q);
    if (nu <= 0 || dq == 0) continue;
    // Lowers the power by one rather than dividing the full product by c(j), so a zero
    // concentration causes no 0/0. For 2A <-> B with r = q the reactant side gives 2·(−2)·c(A) =
    // −4·c(A).
    double term = nu * dq * IntegerPower(c[static_cast<size_t>(j - 1)], nu - 1);
    for (int32_t k = 1; k <= nSpecies; ++k) {
      const int32_t nuK = sign * KINETICS::STOICH(k, r);
      if (k != j && nuK > 0) term *= IntegerPower(c[static_cast<size_t>(k - 1)], nuK);
    }
    sum += term;
  }
  return sum;
}

void AbcdRates(const double* xi, double* F, const double* c0) {
  const double k1f = KINETICS::KF(1), k1r = KINETICS::KR(1), k2f = KINETICS::KF(2), k2r = KINETICS::KR(2);
  const double a = xi[0], b = xi[1];
  const double A0 = c0[0], B0 = c0[1], C0 = c0[2], D0 = c0[3];
  // Product form multiplied out with A = A0 − a, B = B0 − a − b, C = C0 + a − b, D = D0 + b. With
  // k1f = k1r = 1, A0 = 1, B0 = 2, C0 = 0, a = 0.5, b = 0.25 it gives 0.375 − 2 + 2 = 0.375, as
  // does 0.5·1.25 − 0.25.
  F[0] = k1f * (a * a + a * b) + (k1r - k1f * A0) * b - (k1r + (A0 + B0) * k1f) * a + k1f * A0 * B0 - k1r * C0;
  F[1] = k2f * (b * b - a * a + a * (B0 - C0)) - b * (k2f * (B0 + C0) + k2r) + k2f * B0 * C0 - k2r * D0;
}

}  // namespace

void KINDERIVS(const double&, const double* xi, double* dxidt, double* RPAR) { Rates(xi, dxidt, RPAR); }

void KINFCN(const int32_t&, const double&, const double* xi, double* F, double* RPAR, int32_t*) { Rates(xi, F, RPAR); }

void KINJAC(const int32_t&, const double&, const double* xi, double* DFY, const int32_t& LDFY, double* RPAR, int32_t*) {
  Species c;
  SpeciesAt(RPAR, xi, c);
  const int32_t nRxns = KINETICS::NRXNS;
  for (int32_t r = 1; r <= nRxns; ++r)
    for (int32_t q = 1; q <= nRxns; ++q) {
      double value = 0.0;
      if (KINETICS::KINETICMODEL(r) == 1)
        value = KINETICS::KF(r) * SideDerivative(r, q, -1, c) - KINETICS::KR(r) * SideDerivative(r, q, +1, c);
      // Column-major storage: the reaction is the row, the extent the column, and LDFY the
      // distance between columns, which may exceed NRXNS.
      DFY[(r - 1) + (q - 1) * LDFY] = value;
    }
}

void ABCDDERIVS(const double&, const double* xi, double* dxidt, double* RPAR) { AbcdRates(xi, dxidt, RPAR); }

void ABCDFCN(const int32_t&, const double&, const double* xi, double* F, double* RPAR, int32_t*) {
  AbcdRates(xi, F, RPAR);
}

void ABCDJAC(const int32_t&, const double&, const double* xi, double* DFY, const int32_t& LDFY, double* RPAR,
             int32_t*) {
  const double k1f = KINETICS::KF(1), k1r = KINETICS::KR(1), k2f = KINETICS::KF(2), k2r = KINETICS::KR(2);
  const double a = xi[0], b = xi[1];
  const double A0 = RPAR[0], B0 = RPAR[1], C0 = RPAR[2];
  // Entries 0 and 1 are the derivatives by a, LDFY and LDFY + 1 those by b. They are derived by
  // hand from AbcdRates, so a change there must be repeated here. D0 drops out on differentiation.
  DFY[0] = k1f * (2 * a + b) - k1f * (A0 + B0) - k1r;
  DFY[1] = k2f * (B0 - C0 - 2 * a);
  DFY[LDFY] = k1f * a - k1f * A0 + k1r;
  DFY[LDFY + 1] = 2 * k2f * b - k2f * (B0 + C0) - k2r;
}

void KINSOLOUT(const int32_t&, const double&, const double&, double*, const double*, const int32_t&, const int32_t*,
               const int32_t&, const int32_t&, double*, int32_t*, int32_t& IRTRN) {
  // Zero lets the integration go on; by the SEULEX and DOP853 convention a negative value would
  // stop it.
  IRTRN = 0;
}

bool ModelIsAbcdScheme() {
  if (KINETICS::NRXNS != 2 || COMMON_SPECIES::NSPECIES != 4) return false;
  // Rows are reactions, columns species. The order counts: the same chemistry with its reactions
  // or species swapped does not match, because AbcdRates addresses them by position.
  constexpr int32_t scheme[2][4] = {{-1, -1, 1, 0}, {0, -1, -1, 1}};
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t j = 1; j <= 4; ++j)
      if (KINETICS::STOICH(j, r) != scheme[r - 1][j - 1]) return false;
  return true;
}

bool AbcdRoutinesChosen() {
  constexpr int32_t kAbcdOption = 17;
  // The option is tested first, so the trace line below appears only when it is on.
  if (FITINFO::DEVELOPEROPTIONS(kAbcdOption) == 0) return false;
  if (ModelIsAbcdScheme()) return true;
  brunvel::CoreTrace("KineticGroup: developer option 17 ignored, the model is not A + B <-> C, B + C <-> D");
  return false;
}

}  // namespace KINETICSTEPMODULE
