// One pointer into the old abscissa only moves forward over the whole call, so
// a call costs O(n + m); both abscissas must therefore be ascending.
//   u(j) = y(i-1) + (z(j) - x(i-1)) / (x(i) - x(i-1)) * (y(i) - y(i-1))
// where x(i-1) < z(j) <= x(i); an exact hit takes the point's own values.
#include "core/data/numerics/grid_interpolation.h"

namespace {

constexpr double kOutsideWeight = 1e-10;

// Diff is the type in which the differences x(i) - x(i-1) and y(i) - y(i-1)
// are formed (single precision for single-precision data); the rest of the
// formula is evaluated in double precision.
template <class T>
void InterpolatePair(int32_t n, const T* x, const T* y1, const T* y2, int32_t m, const double* z, T* u1, T* u2,
                     T fill) {
  int32_t i = 0;  // zero-based position of x(i)
  for (int32_t j = 0; j < m; ++j) {
    const double zj = z[j];
    while (i < n && static_cast<double>(x[i]) < zj) ++i;
    if (i >= n) {
      u1[j] = fill;
      u2[j] = static_cast<T>(kOutsideWeight);
    } else if (static_cast<double>(x[i]) == zj) {
      u1[j] = y1[i];
      u2[j] = y2[i];
    } else if (i == 0) {
      u1[j] = fill;
      u2[j] = static_cast<T>(kOutsideWeight);
    } else {
      const T dx = x[i] - x[i - 1];
      const double t = (zj - static_cast<double>(x[i - 1])) / static_cast<double>(dx);
      const T dy1 = y1[i] - y1[i - 1];
      const T dy2 = y2[i] - y2[i - 1];
      u1[j] = static_cast<T>(static_cast<double>(y1[i - 1]) + t * static_cast<double>(dy1));
      u2[j] = static_cast<T>(static_cast<double>(y2[i - 1]) + t * static_cast<double>(dy2));
    }
  }
}

}  // namespace

void INTERPPAIR_R8(const int32_t& n, const double* x, const double* y1, const double* y2, const int32_t& m,
                   const double* z, double* u1, double* u2, const double& fill) {
  InterpolatePair(n, x, y1, y2, m, z, u1, u2, fill);
}

void INTERPPAIR_R4(const int32_t& n, const float* x, const float* y1, const float* y2, const int32_t& m,
                   const double* z, float* u1, float* u2, const float& fill) {
  InterpolatePair(n, x, y1, y2, m, z, u1, u2, fill);
}
