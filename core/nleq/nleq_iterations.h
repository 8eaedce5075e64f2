// The outer iterations of the nonlinear-equation solver (Newton: a Jacobian
// every iteration; Broyden: rank-one updates of an explicit QR factorisation)
// and their linear-algebra pieces.
#pragma once

#include <cstdint>

#include "core/nleq/nleq_trace.h"
#include "core/nleq/nleq_types.h"

namespace NLEQ {

// Runs the Newton (broyden false) or Broyden iteration from x0; the outputs
// receive the final point, residuals, gradient, counts and termination code.
void NleqIterate(bool broyden, const NleqSettings& settings, const NleqWork& work, const NleqCallbacks& callbacks,
                 const double* x0, NleqOutputs& out, NleqTraceState& trace);

// The Jacobian at x into a (caller's routine with flag 1, else forward
// differences using fc = f(x) and the scratch vector w).
void NLEQJACOBIAN(const NleqSettings& settings, double* x, const double* fc, double* w, const NleqCallbacks& callbacks,
                  double* a, int32_t lda);

// Compares the caller's Jacobian a at x with differences; termcd := -10 on a
// discrepancy, each one reported on the trace unit (at most ten).
void NLEQJACCHECK(const NleqSettings& settings, const double* a, int32_t lda, double* x, const double* f0, double* w,
                  const NleqResidual& residual, int32_t& termcd, const NleqTraceState& trace);

// Scale update from the Jacobian's column norms (iteration 1 sets, later
// iterations only raise; iteration 0 leaves them).
void NLEQCOLSCALE(int32_t n, const double* a, int32_t lda, double* scales, double eps, int32_t iteration);

// Condition of R: code 0 well conditioned; 1 reciprocal estimate below
// ε^(2/3); 2 an exactly zero diagonal. For codes 1 and 2 mu is the
// regularisation factor.
void NLEQCONDEST(int32_t n, const double* r, int32_t ldr, double eps, double& rcond, double* rcdwrk, int32_t* icdwrk,
                 int32_t& condCode, double& mu);

// d solves (RᵀR + diag(dg)²) d = Rᵀ qtf. Uses the strict lower triangle of r
// as scratch and two scratch vectors.
void NLEQREGSOLVE(int32_t n, double* r, int32_t ldr, const double* dg, const double* qtf, double* d, double* sdiag,
                  double* wrow);

// Replaces Q and R by the factors of Q·R + u·vᵀ (u is overwritten).
void NLEQQRUPDATE(double* q, int32_t ldq, int32_t n, double* r, int32_t ldr, const double* u, const double* v,
                  double* w);

}  // namespace NLEQ
