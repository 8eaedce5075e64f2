// The Bulirsch-Stoer step: modified midpoint integration for a rising
// sequence of substep counts, polynomial extrapolation in h^2 to zero substep
// length, error from the last extrapolation correction, and order and step
// size chosen from a work model. Each thread keeps its own step-control
// record between calls.
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace ODE_INTEGRATORS {

// Keeps an error scale or a relative error away from zero.
inline constexpr double TINY = 1.0e-30;

// Largest number of equations of every working vector and tableau row: all
// the equations the kinetics can pass.
inline constexpr int32_t kMaxBsEquations = 96;
// Status of a call with more equations than that; nothing is integrated.
inline constexpr int32_t kStatusTooManyEquations = 4;

// The step-control record remembered between the calls of one thread.
struct BsStepState {
  double LASTTOL = 0.0;     // tolerance of the last set-up (callers set -1 to force a new one)
  double xNew = 0.0;        // x + h of the latest trial
  double COLWORK[10]{};     // COLWORK(1..9): right-hand-side evaluations up to column k
  double CORRFAC[9][9]{};   // CORRFAC(k, q), 1 <= k < q <= 8
  int32_t KBEST = 0;        // column judged optimal
  int32_t KLIMIT = 0;       // largest column for this tolerance
  bool FRESHSTART = false;  // from a restart until the first accepted step
};

// The calling thread's record, zero at the thread's first use.
BsStepState& BsStepStateOfThisThread();

void BSSTEP(double* y, const int32_t* ITHREAD, double* RPAR, const double* dydx, const int32_t& NV, double& x,
            const double& HTRY, const double& EPS, const double* YSCAL, double& hDid, double& hNext,
            brunvel::DerivsRoutine DERIVS, int32_t& IFAIL, char* MSG, int32_t MSGLEN);

void MMID(const double* y, const double* dydx, const int32_t& NVAR, const double& xs, const double& htot,
          const int32_t& NSTEP, double* yout, brunvel::DerivsRoutine DERIVS, double* RPAR);

// TABCOLS has kMaxBsEquations rows and one column per column number; XTAB one
// entry per column number.
void PZEXTR(const int32_t& IEST, const double& xest, const double* YEST, double* YZ, double* DY, const int32_t& NV,
            double* TABCOLS, double* XTAB);

}  // namespace ODE_INTEGRATORS
