// The preparation of a fit's minimiser once its data are read: the residual
// count and work space of a Levenberg-Marquardt fit, or the start simplex.
#pragma once

#include <cstdint>

// The residuals a Levenberg-Marquardt fit of the runs produces: per run its
// wavelength count times the points of its fitted scans (equilibrium) or
// scan pairs (velocity: the first NSCANS / 2 scans give the pair ranges).
int32_t ResidualCountOfRuns();

// method 1 simplex, 2 Levenberg-Marquardt. For Levenberg-Marquardt (not in a
// simulation) NRESIDUALS is counted and the start vector (column 1 of PARAMS)
// saved with the work arrays reserved; when they cannot be had the fit screen
// gets "Too many points (n) to use Levenberg-Marquardt fitting" and the result
// is 1. A chi-squared fit with no more residuals than fitted parameters is
// refused, whatever the method, with its own message. Otherwise (simplex, or any
// simulation) the start simplex is built. 0: ready.
int32_t FIT_SETUP(int32_t fit, int32_t method);
