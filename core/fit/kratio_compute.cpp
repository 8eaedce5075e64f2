// The n-mer association-constant ratios of an infinite self-association.
#include "core/fit/kratio_compute.h"

#include <cmath>

namespace {

// The default branch serves method 3, the one value left once KRATIO_COMPUTE has checked the
// range.
double H(int32_t method, double n, double theta) {
  const double t2 = theta * theta;
  switch (method) {
    case 1: return std::pow(n, 3) * std::pow(0.25 + t2 * n * n / 12.0, 2);
    case 2: return std::pow(n, 6) * std::pow(0.25 + t2 / (12.0 * n), 2);
    default: return std::pow(n, 5) * std::pow(0.25 + t2 / 12.0, 2);
  }
}

}  // namespace

bool KRATIO_COMPUTE(const int32_t& maxNmers, const int32_t& method, const double& theta, double* ratios) {
  // Written before both checks, so ratios needs two elements even when maxNmers is below 2.
  ratios[1] = 1.0;
  if (maxNmers < 3) return true;
  if (method < 1 || method > 3) return false;
  const double h1 = H(method, 1.0, theta), h2 = H(method, 2.0, theta);
  for (int32_t n = 3; n <= maxNmers; ++n) {
    const double x = n;
    // With method 1, theta = 0 and n = 3 this is 0.75^0.75 · (27/64)^0.25 = 0.75^1.5, about 0.65.
    ratios[n - 1] = std::pow(x / (2.0 * (x - 1.0)), 0.75) *
                    std::pow(H(method, x, theta) * h1 / (H(method, x - 1.0, theta) * h2), 0.25);
  }
  return true;
}
