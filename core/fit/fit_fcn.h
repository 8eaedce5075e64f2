// The residual function of the Levenberg-Marquardt minimiser: one objective
// evaluation, then one weighted residual per fitted data point.
#pragma once

#include <cstdint>
#include <span>

// Evaluates GOODNESSOFFIT at x (n values) and returns its criterion. Then
// fvec receives, run by run, scan (equilibrium) or scan pair (velocity) by
// scan or pair, wavelength by wavelength and point by point over each fit
// range NSTART..NCUTOFF, the entries √WT·(calc − obs), the root taken in
// single precision; a weight of 0 gives 0. Entries beyond m are never
// written. iflag becomes -1 when a stop is wanted after the evaluation. A
// penalty criterion fills all m entries with √(criterion/m), so no residuals
// of another point remain. A calculated-signal table that cannot be had stops
// the fit (iflag -1, STOPWANTED).
double FITFCN(int32_t m, int32_t n, std::span<const double> x, std::span<double> fvec, int32_t& iflag);
