// The amount ∫ r·c dr of a profile on the run's radii, by parabolas.
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

double RadialAmount(int32_t n, const double* r, const double* c) {
  if (n < 2) return 0.0;
  const auto f = [&](int32_t k) { return r[k] * c[k]; };
  if (n == 2) return 0.5 * (r[1] - r[0]) * (f(0) + f(1));
  double total = 0.0;
  int32_t k = 0;
  for (; k + 2 < n; k += 2) {
    const double h0 = r[k + 1] - r[k], h1 = r[k + 2] - r[k + 1], h = h0 + h1;
    total += h / 6.0 * ((2.0 - h1 / h0) * f(k) + h * h / (h0 * h1) * f(k + 1) + (2.0 - h0 / h1) * f(k + 2));
  }
  if (k + 1 < n) {
    // One interval left: the parabola through the last three points.
    const double h0 = r[k] - r[k - 1], h1 = r[k + 1] - r[k], h = h0 + h1;
    total += (f(k + 1) * (2.0 * h1 * h1 + 3.0 * h0 * h1) / h + f(k) * (h1 * h1 + 3.0 * h0 * h1) / h0 -
              f(k - 1) * h1 * h1 * h1 / (h0 * h)) /
             6.0;
  }
  return total;
}

}  // namespace EQUILIBRIUMRUNSIMULATE
