// The parameter ordering key and the nearest-element search.
#include "core/fit/core_lookup.h"

#include <cmath>

namespace {

template <class Real>
int32_t NearestIndex(const Real* a, Real x, int32_t n) {
  if (n <= 0) return n;
  Real best = static_cast<Real>(1e33);
  int32_t result = n;
  for (int32_t i = 1; i < n; ++i) {
    if (a[i - 1] == a[i]) continue;  // of equal neighbours only the last counts
    const Real d = std::abs(a[i - 1] - x);
    if (d >= best) return result;
    best = d;
    result = i;
  }
  return std::abs(a[n - 1] - x) >= best ? result : n;
}

}  // namespace

int32_t CELLKEY(const PARAMETERDATATYPE& record) {
  // Unsigned arithmetic wraps as 32-bit integers do, without undefined behaviour.
  const uint32_t key = (record.FIT == 0 ? 1000000u : 0u) + static_cast<uint32_t>(record.PTYPE) * 10000u +
                       static_cast<uint32_t>(record.ID);
  return static_cast<int32_t>(key);
}

// No program road calls this; it is kept for tests/core/fit/core_lookup_test.cpp.
int32_t NEAREST_INDEX_R8(const double* a, const double& x, const int32_t& n, const int32_t& /*mode*/) {
  return NearestIndex(a, x, n);
}

// No program road calls this; it is kept for tests/core/fit/core_lookup_test.cpp.
int32_t NEAREST_INDEX_R4(const float* a, const float& x, const int32_t& n, const int32_t& /*mode*/) {
  return NearestIndex(a, x, n);
}
