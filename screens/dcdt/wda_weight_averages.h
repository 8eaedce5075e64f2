// The weight averages of a WDA's distributions averaged over the plotted
// radial points, as the dc/dt window lists them.
#pragma once

#include <cstdint>
#include <span>

#include "core/dcdt/weight_averages.h"

namespace brunvel {

// The curves averaged over the radii on the WDA s* grid, from grid point 1.
struct WdaRadiiCurves {
  std::span<const double> gHat, semGHat, g, semG;
};

// Weight averages of gHat (ofGHat) and g (ofG) of wavelength column w
// (zero-based) over the grid points first + 1 .. first + count.
void WdaWeightAveragesOf(int32_t w, int32_t first, int32_t count, const WdaRadiiCurves& curves,
                         DCDT::WeightAverageRecord& ofGHat, DCDT::WeightAverageRecord& ofG);

}  // namespace brunvel
