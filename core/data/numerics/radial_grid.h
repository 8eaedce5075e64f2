// The radial grid of a simulated velocity run: up to three regions from the
// meniscus to the cell base, each covering a chosen fraction of the distance
// with its own relative point density.
#pragma once

#include <cstdint>

namespace brunvel {

// Statuses of RADIALGRID_BUILD besides 0 (built).
// The settings give no grid: region count outside 1..3, no region of density
// exactly 1, a weighted length that is not positive, or a point count outside
// 2..10001.
inline constexpr int32_t kRadialGridUnusableSettings = 1;
// A region would get no spacing (a very small fraction or point count).
inline constexpr int32_t kRadialGridEmptyRegion = 2;

}  // namespace brunvel

// Builds the grid of one run from its meniscus, base, point count, region
// count, fractions(1..n) and densities(1..n): boundaries(0..n) receives the
// grid index at which each region ends (boundaries(0) = 1, boundaries(n) =
// points) and steps(1..n) the radial step inside each region. The arrays
// start at index 0 (fractions[0] is region 1, boundaries[0] is index 0); the
// caller passes the run's columns of FRACTDIST, GRIDDENS, KCHG and DR.
// Settings that give no grid leave both outputs untouched and return a
// positive status.
void RADIALGRID_BUILD(const double& meniscus, const double& base, const int32_t& points, const int32_t& regions,
                      const double* fractions, const int32_t* densities, int32_t* boundaries, double* steps,
                      int32_t& status);
