// The settled options and the working vectors of one SEULEX integration, as
// the driver cuts them from the caller's work arrays, shared by the core
// integrator SEUCOR and the extrapolation step SEUL.
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

struct SeulexRun {
  // Problem and callbacks.
  int32_t N = 0;
  brunvel::FcnRoutine FCN = nullptr;
  brunvel::JacRoutine JAC = nullptr;
  brunvel::MasRoutine MAS = nullptr;
  brunvel::SeulexSolout SOLOUT = nullptr;
  double* RPAR = nullptr;
  int32_t* IPAR = nullptr;
  const double* RTOL = nullptr;
  const double* ATOL = nullptr;
  int32_t ITOL = 0, IJAC = 0, IOUT = 0;
  // Dense output is prepared: IOUT = 2 with at least one component (without
  // components there is no storage for it).
  bool DENSE = false;
  // Structure.
  int32_t MLJAC = 0, MUJAC = 0, MLMAS = 0, MUMAS = 0;
  int32_t IJOB = 1, M1 = 0, M2 = 0, NM1 = 0;
  int32_t LDJAC = 0, LDE = 0, LDMAS = 1;  // LDMAS is the driver's LDMAS2 = max(1, LDMAS)
  bool AUTNMS = true, IMPLCT = false, BANDED = false;
  // Options.
  int32_t NMAX = 0, KM = 0, NSEQU = 0, LAMBDA = 0, NRD = 1, KM2 = 0;
  double UROUND = 0, HMAX = 0, THET = 0, FAC1 = 0, FAC2 = 0, FAC3 = 0, FAC4 = 0, SAFE1 = 0, SAFE2 = 0;
  double WKJAC = 0, WKDEC = 0, WKROW = 0;
  // Working vectors: pointers to element 1.
  double *YH = nullptr, *DY = nullptr, *FX = nullptr, *YHH = nullptr, *DYH = nullptr, *DEL = nullptr, *WH = nullptr,
         *SCAL = nullptr;
  double *HH = nullptr, *W = nullptr, *A = nullptr;
  double *FJAC = nullptr, *E = nullptr, *FMAS = nullptr, *T = nullptr, *FACUL = nullptr, *DENS = nullptr,
         *FSAFE = nullptr;
  int32_t *ICOMP = nullptr, *IP = nullptr, *NJ = nullptr, *IPHES = nullptr;
  // Statistics.
  int32_t NFCN = 0, NJAC = 0, NSTEP = 0, NACCPT = 0, NREJCT = 0, NDEC = 0, NSOL = 0;
};

// The values that live from row to row of one step.
struct SeulexStepState {
  double ERR = 0.0;
  double ERROLD = 0.0;
  double THETA = 0.0;
  double FAC = 0.0;
  bool REJECT = false;
  bool ATOV = false;
  int32_t IPT = 0;
  int32_t CALHES = 0;
};

void SEUCOR(SeulexRun& r, double& X, double* Y, const double& XEND, double& H, int32_t& IDID);

// Row JJ of the extrapolation table over the step H from (X, Y).
void SEUL(int32_t JJ, SeulexRun& r, const double& X, const double* Y, double& H, double HMAXN, SeulexStepState& s);

}  // namespace ODE_INTEGRATORS
