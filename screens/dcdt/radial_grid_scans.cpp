// Copies the dc/dt's scans on the radial grid out of the core.
#include "screens/dcdt/radial_grid_scans.h"

#include <algorithm>

#include "core/dcdt/dcdt_arrays.h"

namespace brunvel {

RadialGridScans RadialGridScans::OfLastDcdt() {
  RadialGridScans copy;
  if (!DCDT::scans.allocated()) return copy;
  copy.points = DCDT::scans.extent(1);
  copy.scans = DCDT::scans.extent(2);
  copy.wavelengths = DCDT::scans.extent(3);
  copy.values.assign(DCDT::scans.data(), DCDT::scans.data() + DCDT::scans.size());
  return copy;
}

const float* RadialGridScans::Scan(int32_t s, int32_t w) const {
  if (s < 0 || s >= scans || w < 0 || w >= wavelengths) return nullptr;
  return values.data() + (static_cast<int64_t>(w) * scans + s) * points;
}

}  // namespace brunvel
