// The relative-difference test of two reals against a tolerance.
#include "core/data/numerics/rel_diff_within.h"

#include <cmath>

bool RELDIFFWITHIN(const double& a, const double& b, const double& tol) {
  const bool aSmall = std::fabs(a) < tol;
  const bool bSmall = std::fabs(b) < tol;
  if (aSmall && bSmall) return true;
  if (aSmall || bSmall) return false;
  return std::fabs(a - b) / std::fabs(a) < tol;
}
