// The adaptive driver ODEINT.
//
// Each step: dydx = f(x, y); YSCAL(i) = |y(i)| + 1e-30 + |h dydx(i)|; a step
// that would pass x2 is shortened to end there; the stepper takes the step
// and proposes the next. Every comparison with a NaN is false, so a NaN step
// size runs to the step limit.
#include "core/ode/odeint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/data/text/fortran_format.h"
#include "core/ode/bulirsch_stoer.h"
#include "core/ode/ode_messages.h"
#include "core/ode/ode_trace.h"

namespace ODE_INTEGRATORS {
namespace {


struct OdeintWork {
  double y[kMaxBsEquations];
  double dydx[kMaxBsEquations];
  double YSCAL[kMaxBsEquations];
};

}  // namespace

void ODEINT(double* yStart, const int32_t& nVar, const double& x1, const double& x2, const int32_t* ITHREAD,
            double* RPAR, const double& EPS, const double& h1, const double& hMin, int32_t& nok, int32_t& nbad,
            brunvel::DerivsRoutine DERIVS, brunvel::StepperRoutine STEPPER, const int64_t& maxSteps, int32_t& IFAIL,
            char* MSG, int32_t MSGLEN) {
  const int64_t call = callcount.fetch_add(1, std::memory_order_relaxed) + 1;
  IFAIL = 0;
  const bool trace = ODEDEBUG != 0;
  ODEDETAIL.store(ODEDEBUG, std::memory_order_relaxed);
  const bool detail = ODEDEBUG != 0;
  using brunvel::TraceReal;
  using brunvel::TraceVector;
  if (trace) {
    brunvel::WriteOdeDetail(
        "ODEInt 1: thread = " + std::to_string(ITHREAD[0]) + " iRadius = " + std::to_string(ITHREAD[1]) +
        " callcount = " + std::to_string(call) + "  nVar = " + std::to_string(nVar) +
        "  maxSteps = " + std::to_string(maxSteps) + "  eps = " + TraceReal(EPS, 23, 16) +
        "  h1 = " + TraceReal(h1, 23, 16) + "  hMin = " + TraceReal(hMin, 23, 16) + "  x1 = " + TraceReal(x1, 23, 16) +
        "  x2 = " + TraceReal(x2, 23, 16) + "\nyStart:" + TraceVector(yStart, std::min(nVar, kMaxBsEquations), 25, 16) +
        "\nrPar:" + TraceVector(RPAR, NSPECIESACTIVE, 25, 16) + "\n" +
        brunvel::FortranWrite("(A5,4A25)", "nstp", "x", "h", "hDid", "hNext"));
  }
  nok = 0;
  nbad = 0;
  if (nVar > kMaxBsEquations) {
    IFAIL = kStatusTooManyEquations;
    brunvel::AssignFixedText(MSG, MSGLEN, "Too many equations for the ODE integrator");
    return;
  }
  thread_local OdeintWork work;
  double* y = work.y;
  double* dydx = work.dydx;
  double* YSCAL = work.YSCAL;

  double x = x1;
  double h = std::copysign(std::fabs(h1), x2 - x1);
  std::copy(yStart, yStart + nVar, y);
  // The step number is a 32-bit count; a larger limit is as good as none.
  const int64_t limit = std::min<int64_t>(maxSteps, std::numeric_limits<int32_t>::max());
  // What the stepper proposed at the previous step; before the first step the
  // stepper's own set-up replaces it.
  double hNext = 0.0;
  for (int32_t nstp = 1; nstp <= limit; ++nstp) {
    DERIVS(x, y, dydx, RPAR);
    if (detail)
      brunvel::WriteOdeDetail("ODEInt 2: nstp = " + std::to_string(nstp) + " x = " + TraceReal(x, 23, 16) +
                              "\n   y = " + TraceVector(y, nVar, 25, 16) +
                              "\ndydx = " + TraceVector(dydx, nVar, 25, 16) +
                              "\nrPar = " + TraceVector(RPAR, NSPECIESACTIVE, 25, 16) + "\n");
    for (int32_t i = 0; i < nVar; ++i) YSCAL[i] = std::fabs(y[i]) + TINY + std::fabs(h * dydx[i]);
    if ((x + h - x2) * (x + h - x1) > 0.0) h = x2 - x;
    double hDid = 0.0;
    STEPPER(y, ITHREAD, RPAR, dydx, nVar, x, h, EPS, YSCAL, hDid, hNext, DERIVS, IFAIL, MSG, MSGLEN);
    if (trace)
      brunvel::WriteOdeDetail("Thread = " + std::to_string(ITHREAD[0]) + " iRadius = " + std::to_string(ITHREAD[1]) +
                              " " + brunvel::FortranWrite("(I10)", nstp) + TraceReal(x, 25, 16) + TraceReal(h, 25, 16) +
                              TraceReal(hDid, 25, 16) + TraceReal(hNext, 25, 16) +
                              "\ny:" + TraceVector(y, nVar, 25, 16) + "\ndy/dx:" + TraceVector(dydx, nVar, 25, 16));
    if (hDid == h)
      ++nok;
    else
      ++nbad;
    if ((x - x2) * (x2 - x1) >= 0.0) {
      std::copy(y, y + nVar, yStart);
      return;
    }
    if (std::fabs(hNext) < hMin) {
      IFAIL = 1;
      brunvel::AssignFixedText(MSG, MSGLEN, "Step size smaller than minimum in ODE integrator");
      return;
    }
    h = hNext;
  }
  IFAIL = 2;
  brunvel::AssignFixedText(MSG, MSGLEN, "Too many steps in ODE integrator");
}

}  // namespace ODE_INTEGRATORS
