// Integrals of tabulated curves and the divided differences that lay straight
// lines between knots of an array.
//
// The integrals take, point by point from the left, Simpson's 3/8 rule over
// three equal steps, Simpson's 1/3 rule over two equal steps, or the trapezoid
// over one step. Steps count as equal only when the computed differences of
// neighbouring x are exactly equal.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

// The integral of y over x from x(1) to x(n); x(1..n) and y(1..n) start at
// x[0] and y[0]. Zero for n below 2.
void INTEGRATE_SIMPSON(const int32_t& n, const double* x, const double* y, double& result);

// The integral of x × y over x, with the same rules.
void INTEGRATE_SIMPSON_PRODUCT(const int32_t& n, const double* x, const double* y, double& result);

// Slopes s(i) = (y(i+1) - y(i)) / (k(i+1) - k(i)) for i = 1..n, and v filled
// along straight lines from position k(1) to k(n+1), each interval starting
// from the value the previous one ended on; v(k(n+1)) is set to y(n+1)
// exactly. k(1..n+1), y(1..n+1) and s(1..n) start at index 0; v is indexed by
// the positions that k holds.
void DIVIDED_DIFFERENCES(const int32_t& n, const int32_t* k, const double* y, const brunvel::ArrayView<double, 1>& v,
                         double* s);
