// DOP853: explicit Runge-Kutta integrator of order 8 (Dormand-Prince 8(5,3)
// pair) with step-size control, stiffness detection and an order-7 dense
// output. Options come in iWork(1..5) and work(1..7) (0 selects the
// default); working vectors are cut from work from entry 21; work(7)
// returns the predicted step and iWork(17..20) the statistics.
//
// IDID: 1 XEND reached; 2 stopped by SOLOUT; -1 bad input; -2 more than
// nMax steps; -3 step size too small, or a step or error that is not a
// finite number; -4 the problem seems stiff (only without messages).
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

// The dense-output record of the integration running on this thread: start
// and size of the last accepted step.
struct Condo8 {
  double XOLD = 0.0;
  double HOUT = 1.0;
};
Condo8& CONDO8();

void DOP853(const int32_t& N, brunvel::FcnRoutine FCN, double& X, double* Y, const double& XEND, const double* RTOL,
            const double* ATOL, const int32_t& ITOL, brunvel::Dop853Solout SOLOUT, const int32_t& iOut, double* work,
            const int32_t& lWork, int32_t* iWork, const int32_t& lIwork, double* RPAR, int32_t* IPAR, int32_t& IDID);

// Component II of the continuous solution of the last accepted step at X,
// from the dense-output data that SOLOUT receives.
double CONTD8(const int32_t& II, const double& X, const double* CON, const int32_t* ICOMP, const int32_t& ND);

// Initial step size for a method of order IORD, with the sign of POSNEG.
double HINIT(const int32_t& N, brunvel::FcnRoutine FCN, const double& X, const double* Y, const double& XEND,
             const double& POSNEG, const double* F0, double* F1, double* Y1, const int32_t& IORD, const double& HMAX,
             const double* ATOL, const double* RTOL, const int32_t& ITOL, double* RPAR, int32_t* IPAR);

}  // namespace ODE_INTEGRATORS
