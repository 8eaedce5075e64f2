// What the dc/dt screen's companion windows read of the last analysis in the
// core's result records: the peak Integration window's areas and the advanced
// settings' radial point of the WDA table file. They read only between jobs.
#pragma once

#include <array>
#include <vector>

namespace brunvel {

// The area under one wavelength column's distribution between the limits of
// each range: the WDA's mean s* gHat over its log s* axis (limits in log10 S
// with log10, else ln S), or dc/dt's gHat over s* (limits in seconds). A
// range that holds fewer than two grid points gives 0.
std::vector<double> PeakAreas(bool wda, int column, const std::vector<std::array<double, 2>>& ranges, bool log10);

// The 0-based index of the last WDA's radial point within 0.005 cm of
// radius; -1 for none.
int WdaRadialPointAt(float radius);

}  // namespace brunvel
