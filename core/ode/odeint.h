// The adaptive driver ODEINT: integrates dy/dx = f(x, y) from x1 to x2 with
// a step routine passed by address (BSSTEP), forming the error scale of each
// step, ending exactly at x2 and counting good and bad steps.
//
// IFAIL: 0 success; 1 "Step size smaller than minimum in ODE integrator";
// 2 "Too many steps in ODE integrator"; 4 more than kMaxBsEquations
// equations (nothing integrated); any other value is the stepper's (BSSTEP:
// 3 "Step size underflow in BSStep").
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

// Number of ODEINT calls since the program started (labels trace records);
// not reset at a job's start.
inline std::atomic<int64_t> callcount{0};

void ODEINT(double* yStart, const int32_t& nVar, const double& x1, const double& x2, const int32_t* ITHREAD,
            double* RPAR, const double& EPS, const double& h1, const double& hMin, int32_t& nok, int32_t& nbad,
            brunvel::DerivsRoutine DERIVS, brunvel::StepperRoutine STEPPER, const int64_t& maxSteps, int32_t& IFAIL,
            char* MSG, int32_t MSGLEN);

}  // namespace ODE_INTEGRATORS
