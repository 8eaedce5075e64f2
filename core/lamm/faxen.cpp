// Faxen profile, tridiagonal product and radial integral.
#include "core/lamm/faxen.h"

#include <cmath>

#include "core/data/records/claverie_records.h"
#include "core/data/records/species_records.h"

namespace CLAVSIM_LAMMSOLNS {

void CLAVSIM_FAXENSOLN(const int32_t& run, const int32_t& species, const double& omSq, double* c,
                       const brunvel::LammContext& ctx) {
  const int32_t n = CLAVERIEINFO::NRADII;
  if (n < 1) return;
  const double s = COMMON_SPECIES::SED0(species);
  const double D = COMMON_SPECIES::DIFF0(species, run);
  const double m = ctx.radius(1, species);
  const double theta = ctx.t + ctx.dt;
  const double plateau = COMMON_CONCENTRATIONL::CONCLOAD(species, run);
  const double e = std::exp(-((2.0 * omSq) * theta) * s);
  // With D = 0, w = 0 and z = ±∞ on either side of the boundary: a sharp step.
  const double w = std::sqrt((1.0 - e) * ((2.0 * D) / (((omSq * m) * m) * s)));
  for (int32_t i = 1; i <= n; ++i) {
    const double x = ctx.radius(i, species) / m;
    const double z = (1.0 - std::sqrt((e * x) * x)) / w;
    c[i - 1] = (0.5 * plateau) * std::erfc(z);
  }
}

// No program road calls this; it is kept for tests/core/lamm/faxen_test.cpp.
void TRIDIAGMATVEC(const int32_t& n, const double* M, const double* x, double* y) {
  const auto m = [&](int32_t i, int32_t k) { return M[(i - 1) + (k - 1) * n]; };
  y[0] = m(1, 2) * x[0] + m(1, 3) * x[1];
  for (int32_t i = 2; i <= n - 1; ++i) y[i - 1] = m(i, 1) * x[i - 2] + m(i, 2) * x[i - 1] + m(i, 3) * x[i];
  y[n - 1] = m(n, 1) * x[n - 2] + m(n, 2) * x[n - 1];
}

// No program road calls this; it is kept for tests/core/lamm/faxen_test.cpp.
double RCINTEGRAL(const int32_t& n, const double* r, const double* c) {
  const double h = r[1] - r[0];
  double inner = 0.0;
  for (int32_t i = 1; i < n - 1; ++i) inner += r[i] * c[i];
  return h * (0.5 * (r[0] * c[0] + r[n - 1] * c[n - 1]) + inner);
}

}  // namespace CLAVSIM_LAMMSOLNS
