// Linear interpolation of a pair of curves that share one ascending abscissa
// onto another ascending abscissa (a signal with its weight, or two signals).
// Points outside the data take the caller's fill value with the weight 1e-10.
// The routines keep no state; calls on disjoint outputs may run in parallel.
#pragma once

#include <cstdint>

// n points x(1..n), y1, y2 onto m points z(1..m), giving u1, u2.
void INTERPPAIR_R8(const int32_t& n, const double* x, const double* y1, const double* y2, const int32_t& m,
                   const double* z, double* u1, double* u2, const double& fill);
// The same for single-precision data on a double-precision grid z.
void INTERPPAIR_R4(const int32_t& n, const float* x, const float* y1, const float* y2, const int32_t& m,
                   const double* z, float* u1, float* u2, const float& fill);
