// The amount of a solute in the sector of a cell from its concentration at
// the run's radii: ∫ r·c(r) dr.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// ∫ r·c dr from r(1) to r(n) over n points (r increasing, r[0] = r(1)),
// with f = r·c taken as the parabola through each pair of intervals
// (Simpson's rule for unequal steps):
//   ∫ over [r0, r2] = (h0 + h1)/6 · [(2 − h1/h0) f0 + (h0 + h1)²/(h0 h1) f1 + (2 − h0/h1) f2],
// and, for an odd count of intervals, the last one under the parabola
// through the last three points:
//   ∫ over [r1, r2] = [f2 (2h1² + 3h0h1)/(h0 + h1) + f1 (h1² + 3h0h1)/h0 − f0 h1³/(h0 (h0 + h1))] / 6.
// Measured radii are never exactly equally spaced, so a rule that needs equal
// steps falls back to the trapezoid, whose error on the steep, convex profiles
// of sedimentation equilibrium is of order (σ r h)²/12 and always of one sign;
// these parabolas leave an error of order (σ r h)⁴. Two points give the
// trapezoid, fewer give 0.
double RadialAmount(int32_t n, const double* r, const double* c);

}  // namespace EQUILIBRIUMRUNSIMULATE
