// The scans of one wavelength of a dc/dt computation placed on a common
// radial grid.
#pragma once

#include <cstdint>

// For scans s = 1..nScans with nPoints[s-1] points each in r_xl, y_xl and
// w_xl at wavelength column `wavelength`, interpolates signal and weight onto
// z(1..m): signals into scans(., s, wavelength), weights into
// weights[(s-1) m .. s m) (fill 0 and weight 1e-10 outside a scan). Returns 0,
// or kAllocStatusOutsideExtent, writing nothing, when the arrays do not hold
// what the arguments ask for.
int32_t INTERPSCANS(const int32_t& nScans, const int32_t* nPoints, const int32_t& wavelength, float* weights,
                    const int32_t& m, const double* z);
