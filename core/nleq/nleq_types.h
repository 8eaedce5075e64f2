// The callbacks and the per-call settings, work areas and outputs that the
// nonlinear-equation solver's iterations and strategies share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace NLEQ {

// residual(x, f, n, flag): f := f(x). flag is 0 for an ordinary evaluation and
// j (1..n) when the call gives column j of a forward-difference Jacobian. x is
// the solver's own vector, perturbed and restored around difference columns.
using NleqResidual = std::function<void(double* x, double* f, int32_t n, int32_t flag)>;
// jacobian(a, lda, x, n): a(i, j) := ∂f_i/∂x_j, column-major, leading dimension lda.
using NleqJacobian = std::function<void(double* a, int32_t lda, const double* x, int32_t n)>;

struct NleqTraceState;

// The settings after NLEQSOLVE has completed them.
struct NleqSettings {
  int32_t n = 0;
  double* scales = nullptr;
  int32_t itnlim = 150;
  int32_t jacflg = 0;
  double xtol = 0.0;
  double ftol = 0.0;
  double btol = 0.0;
  int32_t global = 0;
  int32_t scalingMode = 0;
  double stepmax = 1000.0;
  double* delta = nullptr;  // the caller's trust radius (in/out)
  double sigma = 0.5;
  bool trace = false;
  bool check = false;
  double eps = 0.0;
};

// The caller's work areas: nine scratch vectors of n reals and the matrix
// block (n rows, leading dimension n, 2n columns) behind them.
struct NleqWork {
  double* xc = nullptr;
  double* fc = nullptr;
  double* p = nullptr;    // the Newton direction
  double* qtf = nullptr;  // Qᵀ·fc
  double* tau = nullptr;  // Householder factors of the QR factorisation
  double* s1 = nullptr;   // scratch
  double* s2 = nullptr;   // scratch
  double* s3 = nullptr;   // scratch
  double* s4 = nullptr;   // scratch
  double* a = nullptr;    // first block: the Jacobian, its QR factors or Q
  double* r = nullptr;    // second block: the copy of R
  int32_t lda = 0;
  double* rcdwrk = nullptr;
  int32_t* icdwrk = nullptr;
  double* qrwork = nullptr;
  int32_t qrwsiz = 0;
};

// What the solve hands back.
struct NleqOutputs {
  double* xp = nullptr;
  double* fp = nullptr;
  double* gp = nullptr;
  int32_t njcnt = 0;
  int32_t nfcnt = 0;
  int32_t termcd = 0;
  int32_t iter = 0;
};

// The callbacks of one call.
struct NleqCallbacks {
  const NleqJacobian& jacobian;
  const NleqResidual& residual;
};

// The BLAS stride of a contiguous vector.
inline constexpr int32_t kOne = 1;

// The largest |f(i)| of f(0..n-1).
inline double LargestAbs(int32_t n, const double* f) {
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i) m = std::max(m, std::fabs(f[i]));
  return m;
}

}  // namespace NLEQ
