// Grid and debug-radius look-ups of the per-run Lamm context.
#include "core/data/records/fit_info.h"
#include "core/lamm/lamm_data.h"

#include <algorithm>

namespace brunvel {

int32_t LammContext::gridOf(int32_t species) const {
  // Grid k exists for every species only when the simulation keeps one grid
  // per species; otherwise every species uses the run's single grid.
  return FITINFO::DEVELOPEROPTIONS(2) != 0 ? species : 1;
}

double LammContext::radius(int32_t i, int32_t species) const { return (*r)(i, gridOf(species), run); }

bool LammContext::isDebugRadius(int32_t i) const {
  return std::binary_search(debugRadii.begin(), debugRadii.end(), i);
}

}  // namespace brunvel
