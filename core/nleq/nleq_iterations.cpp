// Newton and Broyden iterations of the nonlinear-equation solver, with the
// Jacobian by differences, its check, the scale update, the condition
// estimate, the regularised direction and the rank-one QR update.
#include "core/nleq/nleq_iterations.h"

#include <algorithm>
#include <cmath>

#include "core/linalg/lapack.h"
#include "core/nleq/nleq_solve.h"
#include "core/nleq/nleq_strategies.h"

namespace NLEQ {

namespace {

double* Column(double* a, int32_t lda, int32_t j) { return a + static_cast<size_t>(j) * lda; }

// Stores f(x) in f and returns half its squared 2-norm, the value the iteration carries as fnorm:
// f = (3, 4) gives 12.5. The last argument is 0 here, whereas NLEQJACOBIAN passes the column
// number j + 1.
double FnormOf(int32_t n, const double* x, const NleqResidual& residual, double* f) {
  residual(const_cast<double*>(x), f, n, 0);
  const double norm = dnrm2_(&n, f, &kOne);
  return 0.5 * norm * norm;
}

// The power of the logarithm can round below eps, and the maximum prevents that; eps = 1e-16 gives
// a step of about 1e-8.
double DifferenceStep(double eps) { return std::sqrt(std::max(std::pow(10.0, std::log10(eps)), eps)); }

void StartTrace(const NleqSettings& s, NleqTraceState& trace, double fnorm, double fmax) {
  switch (s.global) {
    case 2:
      NLEQTRACEDDL(trace, 0, -1, 0, 0, 0, 0, 0, fnorm, fmax);
      break;
    case 3:
      NLEQTRACESDL(trace, 0, -1, 0, 0, 0, fnorm, fmax);
      break;
    default:
      NLEQTRACELS(trace, 0, -1, 0, 0, fnorm, fmax);
      break;
  }
}

// Direction from R (second block) and Qᵀfc: regularised for condition codes
// 1 and 2, else R⁻¹Qᵀfc; p := −d. Records the Jacobian for the trace.
void Direction(const NleqSettings& s, const NleqWork& w, int32_t kind, NleqTraceState& trace) {
  const int32_t n = s.n;
  double rcond = 0.0;
  double mu = 0.0;
  int32_t condCode = 0;
  NLEQCONDEST(n, w.r, w.lda, s.eps, rcond, w.rcdwrk, w.icdwrk, condCode, mu);
  if (condCode != 0) {
    for (int32_t i = 0; i < n; ++i) w.s1[i] = mu * s.scales[i];
    NLEQREGSOLVE(n, w.r, w.lda, w.s1, w.qtf, w.p, w.s2, w.s3);
  } else {
    std::copy_n(w.qtf, n, w.p);
    // The routine dtrsv does not test for a zero diagonal; NLEQCONDEST has already sent that case
    // to the other branch.
    dtrsv_("U", "N", "N", &n, w.r, &w.lda, w.p, &kOne, 1, 1, 1);
    mu = 0.0;
  }
  for (int32_t i = 0; i < n; ++i) w.p[i] = -w.p[i];
  NLEQTRACEJAC(trace, kind, condCode, rcond, mu);
}

// QR factorisation of the Jacobian in the first block, Qᵀfc, the copy of R
// into the second block and the Newton direction.
void NLEQNEWTONDIR(const NleqSettings& s, const NleqWork& w, NleqTraceState& trace) {
  const int32_t n = s.n;
  int32_t info = 0;
  dgeqrf_(&n, &n, w.a, &w.lda, w.tau, w.qrwork, &w.qrwsiz, &info);
  std::copy_n(w.fc, n, w.qtf);
  dormqr_("L", "T", &n, &kOne, &n, w.a, &w.lda, w.tau, w.qtf, &w.lda, w.qrwork, &w.qrwsiz, &info, 1, 1);
  // The reflectors stay below the diagonal of w.a, where dorgqr in NleqIterate still needs them,
  // so R gets its own block.
  for (int32_t j = 0; j < n; ++j) std::copy_n(Column(w.a, w.lda, j), j + 1, Column(w.r, w.lda, j));
  Direction(s, w, 0, trace);
}

// A fresh Jacobian at xc: evaluation, scales, gradient and Newton direction.
void FreshJacobian(const NleqSettings& s, const NleqWork& w, const NleqCallbacks& cb, NleqOutputs& out,
                   NleqTraceState& trace) {
  const int32_t n = s.n;
  NLEQJACOBIAN(s, w.xc, w.fc, w.s1, cb, w.a, w.lda);
  ++out.njcnt;
  // The scales and the gradient Jᵀfc have to be taken before NLEQNEWTONDIR, as its QR
  // factorisation overwrites the Jacobian in w.a.
  if (s.scalingMode == 1) NLEQCOLSCALE(n, w.a, w.lda, s.scales, s.eps, out.iter);
  const double one = 1.0;
  const double zero = 0.0;
  dgemv_("T", &n, &n, &one, w.a, &w.lda, w.fc, &kOne, &zero, out.gp, &kOne, 1);
  NLEQNEWTONDIR(s, w, trace);
}

// The scaled Broyden update of Q (first block) and R (second block) after the
// step from xc to xp.
void BroydenUpdate(const NleqSettings& s, const NleqWork& w, const NleqOutputs& out) {
  // Forms u = (y - QRs)/|Ds| and v = D²s/|Ds| for step s, residual change y and scales D, so that
  // the new QR + uvᵀ maps s to y, apart from components dropped as noise. On entry w.a must hold Q
  // explicitly, not as reflectors.
  const int32_t n = s.n;
  double* step = w.s1;
  double* resid = w.s2;
  double* rs = w.s3;
  for (int32_t i = 0; i < n; ++i) {
    step[i] = out.xp[i] - w.xc[i];
    resid[i] = out.fp[i] - w.fc[i];
  }
  // NLEQREGSOLVE leaves a copy of R below the diagonal, and the update's rotations would mix its
  // subdiagonal elements into R.
  for (int32_t i = 0; i + 1 < n; ++i) std::fill_n(Column(w.r, w.lda, i) + i + 1, n - i - 1, 0.0);
  std::copy_n(step, n, rs);
  dtrmv_("U", "N", "N", &n, w.r, &w.lda, rs, &kOne, 1, 1, 1);
  const double minusOne = -1.0;
  const double one = 1.0;
  dgemv_("N", &n, &n, &minusOne, w.a, &w.lda, rs, &kOne, &one, resid, &kOne, 1);
  bool needed = false;
  for (int32_t i = 0; i < n; ++i) {
    // Components within rounding noise of the residuals are dropped; with |fp| = 1 and |fc| = 2
    // the limit is 600 eps. If nothing is left, the factors stay as they are.
    if (std::fabs(resid[i]) <= 200.0 * s.eps * (std::fabs(out.fp[i]) + std::fabs(w.fc[i]))) {
      resid[i] = 0.0;
    } else {
      needed = true;
    }
  }
  if (!needed) return;
  for (int32_t i = 0; i < n; ++i) step[i] *= s.scales[i];
  const double sn = dnrm2_(&n, step, &kOne);
  for (int32_t i = 0; i < n; ++i) {
    step[i] = step[i] * s.scales[i] / sn;
    resid[i] /= sn;
  }
  NLEQQRUPDATE(w.a, w.lda, n, w.r, w.lda, resid, step, rs);
}

}  // namespace

void NLEQJACOBIAN(const NleqSettings& s, double* x, const double* fc, double* w, const NleqCallbacks& cb, double* a,
                  int32_t lda) {
  const int32_t n = s.n;
  if (s.jacflg == 1) {
    cb.jacobian(a, lda, x, n);
    return;
  }
  const double h = DifferenceStep(s.eps);
  for (int32_t j = 0; j < n; ++j) {
    const double t = x[j];
    // The added h keeps the step nonzero at t = 0; t = 2 and h = 1e-8 move x by about 3e-8.
    x[j] = (std::fabs(t) * h + h) + t;
    // The difference is taken from the stored value, so the divisor is the step really made after
    // rounding.
    const double step = x[j] - t;
    cb.residual(x, w, n, j + 1);
    // The array x is the caller's current point, so it must be restored before the next column.
    x[j] = t;
    double* col = Column(a, lda, j);
    for (int32_t i = 0; i < n; ++i) col[i] = (w[i] - fc[i]) / step;
  }
}

void NLEQJACCHECK(const NleqSettings& s, const double* a, int32_t lda, double* x, const double* f0, double* w,
                  const NleqResidual& residual, int32_t& termcd, const NleqTraceState& trace) {
  const int32_t n = s.n;
  const double h = DifferenceStep(s.eps);
  // This is the fourth root of eps, about 1.2e-4 for eps = 2.2e-16; disagreement is judged against
  // the largest difference quotient of the column, not against the element itself.
  const double tolerance = std::pow(s.eps, 0.25);
  int32_t errors = 0;
  for (int32_t j = 0; j < n; ++j) {
    const double t = x[j];
    const double step = h * std::max(std::fabs(t), 1.0);
    x[j] = t + step;
    residual(x, w, n, 0);
    x[j] = t;
    for (int32_t i = 0; i < n; ++i) w[i] = (w[i] - f0[i]) / step;
    const double wmax = LargestAbs(n, w);
    for (int32_t i = 0; i < n; ++i) {
      const double supplied = a[i + static_cast<size_t>(j) * lda];
      if (std::fabs(supplied - w[i]) > tolerance * wmax) {
        if (++errors > 10) {
          termcd = -10;
          return;
        }
        NLEQTRACECHKJAC(trace, i + 1, j + 1, supplied, w[i]);
      }
    }
  }
  if (errors > 0) termcd = -10;
}

void NLEQCOLSCALE(int32_t n, const double* a, int32_t lda, double* scales, double eps, int32_t iteration) {
  if (iteration == 0) return;
  for (int32_t j = 0; j < n; ++j) {
    const double c = dnrm2_(&n, a + static_cast<size_t>(j) * lda, &kOne);
    // A first column norm not above eps gives scale 1; later Jacobians can raise a scale but not
    // lower it, so norms 5, 3, 8 give scales 5, 5, 8.
    scales[j] = iteration == 1 ? (c > eps ? c : 1.0) : std::max(scales[j], c);
  }
}

void NLEQCONDEST(int32_t n, const double* r, int32_t ldr, double eps, double& rcond, double* rcdwrk, int32_t* icdwrk,
                 int32_t& condCode, double& mu) {
  bool zeroDiagonal = false;
  for (int32_t i = 0; i < n; ++i) zeroDiagonal = zeroDiagonal || r[i + static_cast<size_t>(i) * ldr] == 0.0;
  if (zeroDiagonal) {
    rcond = 0.0;
    condCode = 2;
  } else {
    int32_t info = 0;
    dtrcon_("1", "U", "N", &n, r, &ldr, &rcond, rcdwrk, icdwrk, &info, 1, 1, 1);
    condCode = rcond < std::pow(eps, 2.0 / 3.0) ? 1 : 0;
    // On this path mu is not written, so the caller's starting value stands.
    if (condCode == 0) return;
  }
  const double normInf = dlantr_("I", "U", "N", &n, &n, r, &ldr, rcdwrk, 1, 1, 1);
  const double norm1 = dlantr_("1", "U", "N", &n, &n, r, &ldr, rcdwrk, 1, 1, 1);
  // The product of the two norms bounds the squared 2-norm of R: n = 4, eps = 1e-16 and norms 2
  // and 8 give mu = sqrt(6.4e-13) = 8e-7.
  mu = std::sqrt(n * 100.0 * eps * normInf * norm1);
}

// Solves the least-squares system of R stacked on diag(dg) with right-hand side (qtf, 0), that is
// (RᵀR + diag(dg)²) d = Rᵀqtf. Plane rotations work each row of dg into a transposed copy of R in
// the lower triangle, so the strict upper triangle is never written and the diagonal is put back
// before the back substitution.
void NLEQREGSOLVE(int32_t n, double* r, int32_t ldr, const double* dg, const double* qtf, double* d, double* sdiag,
                  double* wrow) {
  const auto at = [&](int32_t i, int32_t j) -> double& { return r[i + static_cast<size_t>(j) * ldr]; };
  for (int32_t i = 0; i < n; ++i) {
    sdiag[i] = at(i, i);
    for (int32_t k = i + 1; k < n; ++k) at(k, i) = at(i, k);
  }
  std::copy_n(qtf, n, d);
  for (int32_t i = n - 1; i >= 0; --i) {
    std::fill(wrow + i, wrow + n, 0.0);
    wrow[i] = dg[i];
    double carry = 0.0;
    for (int32_t k = i; k < n; ++k) {
      if (wrow[k] == 0.0) continue;
      double c = 0.0;
      double s = 0.0;
      double rr = 0.0;
      dlartg_(&at(k, k), &wrow[k], &c, &s, &rr);
      at(k, k) = rr;
      wrow[k] = 0.0;
      const int32_t rest = n - k - 1;
      if (rest > 0) drot_(&rest, &at(k + 1, k), &kOne, &wrow[k + 1], &kOne, &c, &s);
      const double old = d[k];
      d[k] = c * old + s * carry;
      carry = c * carry - s * old;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    wrow[i] = at(i, i);
    at(i, i) = sdiag[i];
  }
  d[n - 1] /= wrow[n - 1];
  for (int32_t i = n - 2; i >= 0; --i) {
    const int32_t rest = n - i - 1;
    d[i] = (d[i] - ddot_(&rest, &at(i + 1, i), &kOne, &d[i + 1], &kOne)) / wrow[i];
  }
}

// Updates QR to QR + uvᵀ in place. One sweep of rotations reduces w = Qᵀu to its first element and
// makes R upper Hessenberg, w[0]*vᵀ is added to the first row, and a second sweep restores the
// triangle. The same rotations go into the columns of Q, so the product of the factors is not
// disturbed by them.
void NLEQQRUPDATE(double* q, int32_t ldq, int32_t n, double* r, int32_t ldr, const double* u, const double* v,
                  double* w) {
  const auto at = [&](int32_t i, int32_t j) -> double& { return r[i + static_cast<size_t>(j) * ldr]; };
  for (int32_t i = 0; i < n; ++i) w[i] = ddot_(&n, Column(q, ldq, i), &kOne, u, &kOne);
  double c = 0.0;
  double s = 0.0;
  double rr = 0.0;
  // Working from the bottom up, each rotation creates a single element below the diagonal of R: w
  // = (0, 3, 4) becomes (0, 5, 0) and then (5, 0, 0).
  for (int32_t k = n - 2; k >= 0; --k) {
    dlartg_(&w[k], &w[k + 1], &c, &s, &rr);
    w[k] = rr;
    w[k + 1] = 0.0;
    const int32_t len = n - k;
    drot_(&len, &at(k, k), &ldr, &at(k + 1, k), &ldr, &c, &s);
    drot_(&n, Column(q, ldq, k), &kOne, Column(q, ldq, k + 1), &kOne, &c, &s);
  }
  daxpy_(&n, &w[0], v, &kOne, r, &ldr);
  for (int32_t i = 0; i + 1 < n; ++i) {
    dlartg_(&at(i, i), &at(i + 1, i), &c, &s, &rr);
    at(i, i) = rr;
    at(i + 1, i) = 0.0;
    const int32_t len = n - i - 1;
    drot_(&len, &at(i, i + 1), &ldr, &at(i + 1, i + 1), &ldr, &c, &s);
    drot_(&n, Column(q, ldq, i), &kOne, Column(q, ldq, i + 1), &kOne, &c, &s);
  }
}

void NleqIterate(bool broyden, const NleqSettings& s, const NleqWork& w, const NleqCallbacks& cb, const double* x0,
                 NleqOutputs& out, NleqTraceState& trace) {
  const int32_t n = s.n;
  out.iter = 0;
  out.njcnt = 0;
  out.nfcnt = 0;
  std::copy_n(x0, n, w.xc);
  double fnorm = FnormOf(n, w.xc, cb.residual, w.fc);
  if (s.jacflg == 1 && s.check) {
    cb.jacobian(w.a, w.lda, w.xc, n);
    NLEQJACCHECK(s, w.a, w.lda, w.xc, w.fc, w.s1, cb.residual, out.termcd, trace);
    if (out.termcd < 0) return;
  }
  NLEQSTOPTEST(w.xc, w.fc, w.xc, s.scales, s.xtol, 0, s.ftol, 0, s.itnlim, n, out.termcd);
  if (out.termcd > 0) {
    std::copy_n(w.xc, n, out.xp);
    std::copy_n(w.fc, n, out.fp);
    return;
  }
  if (s.trace) StartTrace(s, trace, fnorm, LargestAbs(n, w.fc));

  const double rememberedDelta = *s.delta;
  bool fresh = true;
  for (;;) {
    // The counter also advances for a restart that stays at the same point.
    ++out.iter;
    if (!broyden || fresh) {
      FreshJacobian(s, w, cb, out, trace);
      if (broyden) {
        int32_t info = 0;
        // The later Broyden passes multiply with Q and rotate its columns, so the reflectors are
        // expanded now that R and Qᵀfc have been taken from them.
        dorgqr_(&n, &n, &n, w.a, &w.lda, w.tau, w.qrwork, &w.qrwsiz, &info);
      }
    } else {
      const double one = 1.0;
      const double zero = 0.0;
      dgemv_("T", &n, &n, &one, w.a, &w.lda, w.fc, &kOne, &zero, w.qtf, &kOne, 1);
      Direction(s, w, 1, trace);
      std::copy_n(w.qtf, n, out.gp);
      // With no Jacobian at hand, the gradient is formed as RᵀQᵀfc.
      dtrmv_("U", "T", "N", &n, w.r, &w.lda, out.gp, &kOne, 1, 1, 1);
    }
    const NleqStepInput in{w.xc, fnorm, w.p, out.gp, w.r, w.qtf, out.iter};
    const NleqStepResult step = NleqGlobalStep(s, w, in, cb.residual, out, trace);
    out.nfcnt += step.evaluations;
    NLEQSTOPTEST(out.xp, out.fp, w.xc, s.scales, s.xtol, step.code, s.ftol, out.iter, s.itnlim, n, out.termcd);
    if (broyden && out.termcd == 3 && !fresh) {
      // No acceptable point with updated factors: restart from the same
      // point with a fresh Jacobian and the starting radius.
      *s.delta = rememberedDelta;
      out.termcd = 0;
      fresh = true;
      continue;
    }
    if (out.termcd > 0) return;
    if (broyden) {
      fresh = false;
      // The update needs xc and fc of the old point beside xp and fp, so it precedes the copies
      // below.
      BroydenUpdate(s, w, out);
    }
    std::copy_n(out.xp, n, w.xc);
    std::copy_n(out.fp, n, w.fc);
    fnorm = step.fpnorm;
  }
}

}  // namespace NLEQ
