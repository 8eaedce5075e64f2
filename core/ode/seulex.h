// SEULEX: extrapolation integrator built on the linearly implicit Euler
// method for stiff systems M y' = f(x, y), with step-size control and order
// selection. Options come in iWork(1..20) and work(1..20) (0 selects the
// default); working vectors are cut from both arrays from entry 21;
// statistics return in iWork(14..20). IDID = 1: XEND reached; -1: bad input
// or an error exit, with the message in SeulexMessageBuffer().
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

void SEULEX(const int32_t& N, brunvel::FcnRoutine FCN, const int32_t& IFCN, double& X, double* Y, const double& XEND,
            double& H, const double* RTOL, const double* ATOL, const int32_t& ITOL, brunvel::JacRoutine JAC,
            const int32_t& IJAC, int32_t& MLJAC, int32_t& MUJAC, brunvel::MasRoutine MAS, const int32_t& IMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, brunvel::SeulexSolout SOLOUT, const int32_t& IOUT, double* work,
            const int32_t& lWork, int32_t* iWork, const int32_t& lIWork, double* RPAR, int32_t* IPAR, int32_t& IDID);

// Dense output is not available: writes the message for component II and
// returns 0.
double CONTEX(const int32_t& II);

}  // namespace ODE_INTEGRATORS
