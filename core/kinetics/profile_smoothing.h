// Three-point moving-average smoothing of a stretch of a radial profile, in
// place: y'(1) = y(1), y'(i) = (y(i−1) + y(i) + y(i+1))/3 inside, and
// y'(n) = (y(n−1) + y(n))/2, all from the values on entry.
#pragma once

#include <cstdint>

namespace KINETICSTEPMODULE {

// A one-dimensional section of caller storage: entry k (from 1) at
// base[(k − 1)·stride].
template <class T>
struct StridedSection {
  T* base = nullptr;
  int64_t n = 0;
  int64_t stride = 1;
  T& operator()(int64_t k) const { return base[(k - 1) * stride]; }
};

// Smooths y in place; x (the positions, at least as many entries as y) does
// not enter the result. n ≤ 1 leaves y as it is.
void KINVECTORSTORE(const StridedSection<const double>& x, const StridedSection<double>& y);

}  // namespace KINETICSTEPMODULE
