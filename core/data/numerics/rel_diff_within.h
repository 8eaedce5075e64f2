// A relative-difference test of two values with an absolute floor.
#pragma once

// True when both |a| and |b| are below tol, false when only one is, otherwise
// true when |a − b| / |a| < tol. Every comparison with a value that is not a
// number is false.
bool RELDIFFWITHIN(const double& a, const double& b, const double& tol);
