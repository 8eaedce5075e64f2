// The global strategies of the nonlinear-equation solver: backtracking line
// searches (quadratic or geometric) and double- or single-dogleg trust regions.
#pragma once

#include <cstdint>

#include "core/nleq/nleq_trace.h"
#include "core/nleq/nleq_types.h"

namespace NLEQ {

// What the outer iteration hands a strategy.
struct NleqStepInput {
  const double* xc;
  double fnorm;
  const double* p;    // the Newton direction
  const double* g;    // the gradient Jᵀ·fc
  const double* r;    // R (upper triangle, leading dimension n); dogleg only
  const double* qtf;  // Qᵀ·fc; dogleg only
  int32_t iteration;
};

// What a strategy returns beside xp, fp (in the outputs) and the caller's
// trust radius: its merit, its result (0 accepted, 1 no acceptable point)
// and its residual evaluations.
struct NleqStepResult {
  double fpnorm = 0.0;
  int32_t code = 0;
  int32_t evaluations = 0;
};

// max_i |p_i| / max(|x_i|, 1/scale_i); 0 when n ≤ 0.
double NLEQRELLEN(int32_t n, const double* p, const double* x, const double* scales);

// The strategy of the settings' global code (0 quadratic and 1 geometric line
// search, 2 double and 3 single dogleg). Scratch: work.s1..s4 and work.tau.
NleqStepResult NleqGlobalStep(const NleqSettings& settings, const NleqWork& work, const NleqStepInput& in,
                              const NleqResidual& residual, NleqOutputs& out, NleqTraceState& trace);

// Acceptance of a dogleg trial and the update of the trust radius δ. stepResult
// is in/out (4 first trial, 2 radius reduced, 3 doubled radius being tried);
// the saved point is written on a doubling and put back when it was better.
struct NleqTrustTrial {
  const double* s;  // the trial step
  bool newtonStep;
  double fpred;  // predicted merit
  double slope;  // gᵀs
};
void NLEQTRUSTUPDATE(const NleqSettings& settings, double fnorm, const NleqTrustTrial& trial, double& delta,
                     int32_t& stepResult, double* xSaved, double* fSaved, double& fnormSaved, double* xp, double* fp,
                     double& fpnorm);

}  // namespace NLEQ
