// Simpson and trapezoid integration of tabulated data, and divided differences
// with linear fill.
#include "core/data/numerics/integrals.h"

namespace {

// Integrates value(i) over x(i), i = 1..n. The 3/8 rule
//   3h/8 (v0 + 3 v1 + 3 v2 + v3)
// needs three equal steps and four points, the 1/3 rule
//   2h/6 (v0 + 4 v1 + v2)
// two equal steps and three points, the trapezoid h/2 (v0 + v1) one step. A
// rule is only taken while its points lie within the data, so repeated radii
// (zero steps) at the end of a damaged table never read past it. The three
// sums are kept apart and added at the end.
template <class Value>
double Integrate(int32_t n, const double* x, Value value) {
  const auto h = [x](int32_t i) { return x[i] - x[i - 1]; };  // x(i + 1) - x(i)
  double sum38 = 0.0;
  double sum13 = 0.0;
  double sumTrapezoid = 0.0;
  int32_t j = 1;
  while (j < n) {
    if (j + 3 <= n && h(j) == h(j + 1) && h(j) == h(j + 2)) {
      sum38 += (3.0 * h(j)) * (value(j) + 3.0 * (value(j + 1) + value(j + 2)) + value(j + 3)) * 0.125;
      j += 3;
    } else if (j + 2 <= n && h(j) == h(j + 1)) {
      sum13 += (2.0 * h(j)) * (value(j) + 4.0 * value(j + 1) + value(j + 2)) / 6.0;
      j += 2;
    } else {
      sumTrapezoid += (value(j) + value(j + 1)) * h(j) * 0.5;
      j += 1;
    }
  }
  return (sum38 + sum13) + sumTrapezoid;
}

}  // namespace

void INTEGRATE_SIMPSON(const int32_t& n, const double* x, const double* y, double& result) {
  result = Integrate(n, x, [y](int32_t i) { return y[i - 1]; });
}

// No program road calls this; it is kept for tests/core/data/numerics/integrals_test.cpp.
void INTEGRATE_SIMPSON_PRODUCT(const int32_t& n, const double* x, const double* y, double& result) {
  result = Integrate(n, x, [x, y](int32_t i) { return y[i - 1] * x[i - 1]; });
}

void DIVIDED_DIFFERENCES(const int32_t& n, const int32_t* k, const double* y, const brunvel::ArrayView<double, 1>& v,
                         double* s) {
  if (n < 0) return;
  for (int32_t i = 0; i < n; ++i) s[i] = (y[i + 1] - y[i]) / static_cast<double>(k[i + 1] - k[i]);
  double start = y[0];
  for (int32_t i = 0; i < n; ++i) {
    if (k[i + 1] >= k[i]) {
      for (int32_t t = 0; t <= k[i + 1] - k[i]; ++t) v(k[i] + t) = start + static_cast<double>(t) * s[i];
    }
    start = v(k[i + 1]);
  }
  v(k[n]) = y[n];
}
