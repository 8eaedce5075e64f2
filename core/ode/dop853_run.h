// The settled options and working vectors of one DOP853 integration, as the
// driver cuts them from the caller's work array, for the core DP86CO.
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

struct Dop853Run {
  int32_t N = 0;
  brunvel::FcnRoutine FCN = nullptr;
  brunvel::Dop853Solout SOLOUT = nullptr;
  double* RPAR = nullptr;
  int32_t* IPAR = nullptr;
  const double* RTOL = nullptr;
  const double* ATOL = nullptr;
  int32_t ITOL = 0, IPRINT = 0, iOut = 0, nMax = 0, METH = 1, NSTIFF = 0, NRD = 0;
  double HMAX = 0, uRound = 0, SAFE = 0, BETA = 0, FAC1 = 0, FAC2 = 0;
  double* K[11] = {};  // K[1]..K[10]: stage vectors
  double* Y1 = nullptr;
  double* CONT = nullptr;
  int32_t* ICOMP = nullptr;
  int32_t NFCN = 0, NSTEP = 0, NACCPT = 0, NREJCT = 0;
};

void DP86CO(Dop853Run& r, double& X, double* Y, const double& XEND, double& H, int32_t& IDID);

}  // namespace ODE_INTEGRATORS
