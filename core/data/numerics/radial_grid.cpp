// Region boundaries and radial steps of a run's calculation grid.
//
// With fractions f(j), densities d(j), N points, meniscus m and base b:
//   c(j) = f(1) + ... + f(j),  outer(j) = (1 - c(j)) m + b c(j),  outer(n) = b;
//   a = the last region of density 1,  W = sum f(j) d(j);
//   p(a) = trunc(N f(a) / W),  p(j) = trunc(p(a) (f(j) / f(a)) d(j)) for j < n,
//   p(n) = N - (p(1) + ... + p(n-1)) - 1   (N - 1 spacings in all);
//   KCHG(0) = 1, KCHG(j) = KCHG(j-1) + p(j),  DR(j) = (outer(j) - outer(j-1)) / p(j).
// Truncation rounds the inner regions down and the last region takes the
// rest, so the last point lies on the base.
#include "core/data/numerics/radial_grid.h"

#include <cmath>

#include "core/data/values/core_capacities.h"

namespace {

// A spacing count as a whole number, or 0 when it is not a usable count for a
// grid of `points` points (negative, too large or not a number).
int32_t Spacings(double value, int32_t points) {
  const double whole = std::trunc(value);
  return whole >= 1.0 && whole <= static_cast<double>(points) ? static_cast<int32_t>(whole) : 0;
}

}  // namespace

void RADIALGRID_BUILD(const double& meniscus, const double& base, const int32_t& points, const int32_t& regions,
                      const double* fractions, const int32_t* densities, int32_t* boundaries, double* steps,
                      int32_t& status) {
  const int32_t n = regions;
  if (n < 1 || n > brunvel::kGridRegions || points < 2 || points > brunvel::kMaxRadialIndex) {
    status = brunvel::kRadialGridUnusableSettings;
    return;
  }
  int32_t reference = 0;  // a, counted from 1
  double weightedLength = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    if (densities[j - 1] == 1) reference = j;
    weightedLength += fractions[j - 1] * static_cast<double>(densities[j - 1]);
  }
  if (reference == 0 || !(weightedLength > 0.0)) {
    status = brunvel::kRadialGridUnusableSettings;
    return;
  }

  int32_t spacing[brunvel::kGridRegions + 1] = {};
  const double fractionA = fractions[reference - 1];
  spacing[reference] = Spacings(static_cast<double>(points) * fractionA / weightedLength, points);
  int32_t inner = 0;
  for (int32_t j = 1; j < n && spacing[reference] != 0; ++j) {
    spacing[j] = Spacings(static_cast<double>(spacing[reference]) * (fractions[j - 1] / fractionA) *
                              static_cast<double>(densities[j - 1]),
                          points);
    inner += spacing[j];
  }
  spacing[n] = points - inner - 1;
  for (int32_t j = 1; j <= n; ++j) {
    if (spacing[j] <= 0) {
      status = brunvel::kRadialGridEmptyRegion;
      return;
    }
  }

  double cumulative = 0.0;
  double innerBoundary = meniscus;
  boundaries[0] = 1;
  for (int32_t j = 1; j <= n; ++j) {
    cumulative += fractions[j - 1];
    const double outerBoundary = j == n ? base : (1.0 - cumulative) * meniscus + base * cumulative;
    boundaries[j] = boundaries[j - 1] + spacing[j];
    steps[j - 1] = (outerBoundary - innerBoundary) / static_cast<double>(boundaries[j] - boundaries[j - 1]);
    innerBoundary = outerBoundary;
  }
  status = 0;
}
