// The area under a dc/dt or WDA distribution of one wavelength between two
// s* limits, for the peak integration window.
#pragma once

#include <cstdint>

// isWDA non-zero: the WDA mean of s* gHat over ln s* (limits in log10 S with
// log10 set, else ln S), otherwise gHat of dc/dt slot `slot` over s* (limits
// in seconds, both limits and abscissae on the dc/dt s* grid). iWL and slot
// are zero-based. The trapezoid rule runs between the first grid point at or
// above `from` and the last at or below `to`; no such pair, a single point,
// or arrays that are not filled give 0.
double DCDT_PEAKAREA(const int32_t& isWDA, const int32_t& iWL, const int32_t& slot, const double& from,
                     const double& to, const int32_t& log10);
