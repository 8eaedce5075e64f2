// NLEQSOLVE, the entry of the nonlinear-equation solver: it completes the
// caller's settings, splits the work array and runs the Newton or Broyden
// iteration with the chosen global strategy; and its termination test.
#pragma once

#include <cstdint>

#include "core/nleq/nleq_types.h"

namespace NLEQ {

// Solves f(x) = 0 for n variables. Every in/out setting comes back completed
// (see the source for the normalisations); work needs n(2n+9) reals, rcdwrk 3n,
// icdwrk n, qrwork qrwsiz ≥ n. outopt: (trace switch, Jacobian-check switch).
// Termination codes: 1 max |f_i| ≤ ftol, 2 relative step ≤ xtol, 3 no
// acceptable point, 4 iteration limit, -1 n < 1, -2 work too short, -10 the
// Jacobian check found a discrepancy.
void NLEQSOLVE(const double* x0, const int32_t& n, double* scales, int32_t& itnlim, int32_t& jacflg, double& xtol,
               double& ftol, double& btol, int32_t& method, int32_t& global, const int32_t& scalingMode,
               double& stepmax, double& delta, double& sigma, double* work, const int32_t& lwork, double* rcdwrk,
               int32_t* icdwrk, double* qrwork, const int32_t& qrwsiz, const NleqJacobian& jacobian,
               const NleqResidual& residual, int32_t* outopt, double* xp, double* fp, double* gp, int32_t& njcnt,
               int32_t& nfcnt, int32_t& termcd, int32_t& iter);

// The termination test after a global step with result stepResult (0 before
// the first iteration); sets termcd or leaves it.
void NLEQSTOPTEST(const double* xp, const double* fp, const double* xc, const double* scales, double xtol,
                  int32_t stepResult, double ftol, int32_t iteration, int32_t itnlim, int32_t n, int32_t& termcd);

}  // namespace NLEQ
