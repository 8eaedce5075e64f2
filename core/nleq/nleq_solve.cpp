// Settings, work split and termination test of the nonlinear-equation solver.
#include "core/nleq/nleq_solve.h"

#include <algorithm>
#include <cmath>

#include "core/linalg/lapack.h"
#include "core/nleq/nleq_iterations.h"
#include "core/nleq/nleq_trace.h"

namespace NLEQ {

// NLEQSOLVE repairs the caller's settings in place, carves the one work array into vectors and two
// matrices, and passes everything to NleqIterate, whose counts and code it copies back. The stop
// test ranks its outcomes: small residuals win even before the first iteration, then a failed
// global step, then a short step, and the iteration limit comes last. It writes termcd only when
// one of them applies, so the caller's value otherwise stands. A bad n or a short work array ends
// the solve before any setting is changed.
void NLEQSTOPTEST(const double* xp, const double* fp, const double* xc, const double* scales, double xtol,
                  int32_t stepResult, double ftol, int32_t iteration, int32_t itnlim, int32_t n, int32_t& termcd) {
  // A NaN residual never passes: the test asks every |f_i| to be within ftol.
  bool small = true;
  for (int32_t i = 0; i < n; ++i) small = small && std::fabs(fp[i]) <= ftol;
  if (small) {
    termcd = 1;
    return;
  }
  if (iteration == 0) return;
  if (stepResult == 1) {
    termcd = 3;
    return;
  }
  double rsx = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // The floor 1/scale keeps a component near zero from looking like a large relative change:
    // with scale 1, moving from 0.002 to 0.001 counts as 0.001, not 1.
    rsx = std::max(rsx, std::fabs(xp[i] - xc[i]) / std::max(std::fabs(xp[i]), 1.0 / scales[i]));
  }
  if (rsx <= xtol) {
    termcd = 2;
  } else if (iteration >= itnlim) {
    termcd = 4;
  }
}

void NLEQSOLVE(const double* x0, const int32_t& n, double* scales, int32_t& itnlim, int32_t& jacflg, double& xtol,
               double& ftol, double& btol, int32_t& method, int32_t& global, const int32_t& scalingMode,
               double& stepmax, double& delta, double& sigma, double* work, const int32_t& lwork, double* rcdwrk,
               int32_t* icdwrk, double* qrwork, const int32_t& qrwsiz, const NleqJacobian& jacobian,
               const NleqResidual& residual, int32_t* outopt, double* xp, double* fp, double* gp, int32_t& njcnt,
               int32_t& nfcnt, int32_t& termcd, int32_t& iter) {
  termcd = 0;
  const double eps = dlamch_("P", 1);
  if (n < 1) {
    termcd = -1;
    return;
  }
  // Nine vectors and two n by n matrices: n = 3 needs 27 + 18 = 45. The 64-bit product matters
  // because n = 40000 already exceeds 32 bits.
  if (static_cast<int64_t>(lwork) < static_cast<int64_t>(n) * (2 * static_cast<int64_t>(n) + 9)) {
    termcd = -2;
    return;
  }
  if (jacflg != 1) jacflg = 0;
  if (method < 0 || method > 1) method = 0;
  if (global < 0 || global > 3) global = 0;
  for (int32_t k = 0; k < 2; ++k) {
    if (outopt[k] != 0) outopt[k] = 1;
  }
  // Scales must end up positive, since 1/scale is taken in the step measures.
  for (int32_t i = 0; i < n; ++i) {
    scales[i] = std::fabs(scales[i]);
    if (scales[i] == 0.0) scales[i] = 1.0;
  }
  const double defaultTolerance = std::pow(eps, 2.0 / 3.0);
  if (xtol < 0.0) xtol = defaultTolerance;
  if (ftol < 0.0) ftol = defaultTolerance;
  // Backtracking thus gives up no later than at a step length that xtol would accept as converged.
  btol = std::max(xtol, btol);
  if (sigma <= 0.0 || sigma >= 1.0) sigma = 0.5;
  if (itnlim < 1) itnlim = 150;
  if (stepmax < 0.0) stepmax = 1000.0;
  // Two negative values survive as requests for the first radius: -2 takes the Newton length, -1
  // the steepest-descent length. Zero and other negatives become -1.
  if (delta <= 0.0) {
    if (delta != -2.0) delta = -1.0;
  } else {
    delta = std::min(delta, stepmax);
  }

  NleqSettings settings;
  settings.n = n;
  settings.scales = scales;
  settings.itnlim = itnlim;
  settings.jacflg = jacflg;
  settings.xtol = xtol;
  settings.ftol = ftol;
  settings.btol = btol;
  settings.global = global;
  settings.scalingMode = scalingMode;
  settings.stepmax = stepmax;
  // A pointer, so the strategies' radius carries over between iterations and back to the caller.
  settings.delta = &delta;
  settings.sigma = sigma;
  settings.trace = outopt[0] == 1;
  settings.check = outopt[1] == 1;
  settings.eps = eps;

  NleqWork split;
  double* const vectors[9] = {work,         work + n,     work + 2 * n, work + 3 * n, work + 4 * n,
                              work + 5 * n, work + 6 * n, work + 7 * n, work + 8 * n};
  split.xc = vectors[0];
  split.fc = vectors[1];
  split.p = vectors[2];
  split.qtf = vectors[3];
  split.tau = vectors[4];
  split.s1 = vectors[5];
  split.s2 = vectors[6];
  split.s3 = vectors[7];
  split.s4 = vectors[8];
  split.a = work + 9 * static_cast<size_t>(n);
  split.r = split.a + static_cast<size_t>(n) * n;
  split.lda = n;
  split.rcdwrk = rcdwrk;
  split.icdwrk = icdwrk;
  split.qrwork = qrwork;
  split.qrwsiz = qrwsiz;

  NleqOutputs out;
  out.xp = xp;
  out.fp = fp;
  out.gp = gp;
  NleqTraceState trace;
  trace.unit = NLEQTRACEUNIT;
  NleqIterate(method == 1, settings, split, NleqCallbacks{jacobian, residual}, x0, out, trace);
  // A return with -1 or -2 never gets here and leaves these three counts untouched.
  njcnt = out.njcnt;
  nfcnt = out.nfcnt;
  termcd = out.termcd;
  iter = out.iter;
}

}  // namespace NLEQ
