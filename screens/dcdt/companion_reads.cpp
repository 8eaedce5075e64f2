// The companion windows' reads of the core's dc/dt and WDA results.
#include "screens/dcdt/companion_reads.h"

#include <cmath>
#include <cstdint>

#include "core/dcdt/peak_area.h"
#include "core/wda/wda_settings.h"

namespace brunvel {

// Reads areas and radial positions from the core's results, with one core call per range and a
// linear search for the radius.
std::vector<double> PeakAreas(bool wda, int column, const std::vector<std::array<double, 2>>& ranges, bool log10) {
  const int32_t mode = wda ? 1 : 0, base = log10 ? 1 : 0, slot = 0;
  std::vector<double> areas;
  for (const auto& [from, to] : ranges) areas.push_back(DCDT_PEAKAREA(mode, column, slot, from, to, base));
  return areas;
}

int WdaRadialPointAt(float radius) {
  // The core numbers radial points from 1, hence i + 1; the first point within tolerance wins,
  // even if a later one is closer.
  for (int i = 0; i < WDA_ANALYSIS::kMaxRadialPoints; ++i)
    if (std::fabs(radius - WDA_ANALYSIS::radialPoints(i + 1)) < 0.005) return i;
  return -1;
}

}  // namespace brunvel
