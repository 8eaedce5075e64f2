// The relative-difference test by which the kinetic calculator decides that a
// concentration has stopped changing.
#pragma once

#include <cstdint>

// True when |a| < tol and |b| < tol; false when exactly one of them is below
// tol; otherwise true when |a − b| / |a| < tol. Every comparison with a NaN is
// false, so a NaN operand gives false.
bool RELDIFFWITHIN(const double& a, const double& b, const double& tol);
