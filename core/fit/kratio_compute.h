// Ratios of successive association constants of an infinite self-association
// whose n-mers are rods, spheres or random coils of shape parameter theta.
#pragma once

#include <cstdint>

// ratios[n - 1] = K(n) / K(n - 1) (ratios[0] is not written): 1 for n = 2,
// always, and for n = 3..maxNmers, with h(n) by the polymerisation method
//   1: n³ (1/4 + θ² n² / 12)²,  2: n⁶ (1/4 + θ² / (12 n))²,  3: n⁵ (1/4 + θ² / 12)²,
// (n / (2 (n − 1)))^¾ · (h(n) h(1) / (h(n − 1) h(2)))^¼ for n ≥ 3.
// Returns false, writing only the ratio of 2, for a method outside 1..3
// when a ratio of 3 or more is wanted.
bool KRATIO_COMPUTE(const int32_t& maxNmers, const int32_t& method, const double& theta, double* ratios);
