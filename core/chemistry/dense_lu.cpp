// Gaussian elimination with partial pivoting (row exchanges applied column by
// column, multipliers stored negated) and the matching forward and back solve.
#include "core/chemistry/dense_lu.h"

#include <cmath>

namespace EQUILIBRIUMSOLVERS {

void LUDECOMPOSE(const int32_t& n, double* A, int32_t* IPVT, double& DET) {
  auto a = [&](int32_t i, int32_t j) -> double& { return A[(j - 1) * n + (i - 1)]; };
  DET = 1.0;
  IPVT[n - 1] = 1;
  for (int32_t k = 1; k <= n - 1; ++k) {
    // Strict comparison: the upper of equal candidates wins, a NaN never does.
    int32_t m = k;
    for (int32_t i = k + 1; i <= n; ++i)
      if (std::fabs(a(i, k)) > std::fabs(a(m, k))) m = i;
    IPVT[k - 1] = m;
    if (m != k) IPVT[n - 1] = -IPVT[n - 1];
    const double t = a(m, k);
    DET *= t;
    a(m, k) = a(k, k);
    a(k, k) = t;
    if (t == 0.0) continue;
    for (int32_t i = k + 1; i <= n; ++i) a(i, k) = a(i, k) / (-t);
    for (int32_t j = k + 1; j <= n; ++j) {
      const double s = a(m, j);
      a(m, j) = a(k, j);
      a(k, j) = s;
      if (s != 0.0)
        for (int32_t i = k + 1; i <= n; ++i) a(i, j) += a(i, k) * s;
    }
  }
  DET = static_cast<double>(IPVT[n - 1]) * a(n, n) * DET;
}

void LUBACKSUBST(const int32_t& n, const double* A, const int32_t* IPVT, double* B) {
  auto a = [&](int32_t i, int32_t j) { return A[(j - 1) * n + (i - 1)]; };
  if (n == 1) {
    B[0] = B[0] / a(1, 1);
    return;
  }
  for (int32_t k = 1; k <= n - 1; ++k) {
    const int32_t m = IPVT[k - 1];
    const double t = B[m - 1];
    B[m - 1] = B[k - 1];
    B[k - 1] = t;
    for (int32_t i = k + 1; i <= n; ++i) B[i - 1] += a(i, k) * t;
  }
  for (int32_t k = n; k >= 2; --k) {
    B[k - 1] = B[k - 1] / a(k, k);
    const double t = -B[k - 1];
    for (int32_t i = 1; i <= k - 1; ++i) B[i - 1] += a(i, k) * t;
  }
  B[0] = B[0] / a(1, 1);
}

}  // namespace EQUILIBRIUMSOLVERS
