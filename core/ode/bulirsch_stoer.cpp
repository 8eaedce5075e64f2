// The Bulirsch-Stoer step with modified midpoint integration and polynomial
// extrapolation.
//
// Column k integrates the step h with nSeq(k) midpoint substeps; the results
// are extrapolated to zero substep length as a polynomial in (h/nSeq)^2. The
// error of column k is the last extrapolation correction, scaled by YSCAL and
// EPS. COLWORK(k) counts the right-hand-side evaluations up to column k and
// CORRFAC(k, q) = (EPS/4)^((COLWORK(k+1) - COLWORK(q+1)) /
// ((COLWORK(q+1) - COLWORK(1) + 1)(2k + 1))) the expected error ratio of
// stopping at column k instead of q; the step and column of the next call
// minimise the work per unit step.
//
// A component's correction no larger than the rounding of its own value is
// no error: a component that starts at 0 with no slope has the error scale
// TINY, and asking its extrapolation for more than rounding accuracy would
// cut the first step below any minimum.
//
// A correction at rounding level right after a column whose error was still
// above the tolerance is ambiguous. It may be genuine fast convergence (over a
// very short step the extrapolation becomes exact), or the midpoint results
// may merely lie on the previous extrapolation polynomial by coincidence
// (y' = -3y over a step of 1 gives an exact 0 at 6 substeps, on the line
// through the first two columns). Such a column is not accepted on its own:
// the next column must agree at rounding level too. If it does not, or if
// there is no next column, the step is cut as for the error of the column
// before the coincidence.
#include "core/ode/bulirsch_stoer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/ode/ode_messages.h"
#include "core/ode/ode_trace.h"

namespace ODE_INTEGRATORS {
namespace {

constexpr int32_t KMAXX = 8;
constexpr int32_t nSeq[10] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
constexpr double SAFE1 = 0.25;
constexpr double SAFE2 = 0.7;
constexpr double REDMAX = 1.0e-5;
constexpr double REDMIN = 0.7;
constexpr double SCALMX = 0.1;
constexpr int32_t kTableauColumns = 13;
// Largest correction, relative to the value or to its error scale, that is
// rounding noise rather than an error.
constexpr double kRoundingCorrection = 16 * std::numeric_limits<double>::epsilon();

// The working storage of one call; it lives with the thread so that no
// worker stack has to hold it.
struct BsStepWork {
  double YSTART[kMaxBsEquations];
  double ySeq[kMaxBsEquations];
  double yerr[kMaxBsEquations];
  double TABCOLS[kMaxBsEquations * kTableauColumns];
  double XTAB[kTableauColumns];
  double ERRFAC[KMAXX + 1];
};

using brunvel::TraceReal;
using brunvel::TraceVector;

std::string ThreadPrefix(const int32_t* ITHREAD) { return "Thread " + std::to_string(ITHREAD[0]); }

BsStepWork& WorkOfThisThread() {
  thread_local BsStepWork work;
  return work;
}

void SetUp(BsStepState& s, double EPS, double& hNext) {
  s.COLWORK[1] = nSeq[1] + 1;
  for (int32_t k = 1; k <= KMAXX; ++k) s.COLWORK[k + 1] = s.COLWORK[k] + nSeq[k + 1];
  hNext = -1.0e29;
  s.xNew = -1.0e29;
  const double e1 = SAFE1 * EPS;
  for (int32_t q = 2; q <= KMAXX; ++q)
    for (int32_t k = 1; k <= q - 1; ++k)
      s.CORRFAC[k][q] =
          std::pow(e1, (s.COLWORK[k + 1] - s.COLWORK[q + 1]) / ((s.COLWORK[q + 1] - s.COLWORK[1] + 1.0) * (2 * k + 1)));
  s.LASTTOL = EPS;
  s.KLIMIT = KMAXX;
  for (int32_t kbest = 2; kbest <= KMAXX - 1; ++kbest) {
    if (s.COLWORK[kbest + 1] > s.COLWORK[kbest] * s.CORRFAC[kbest - 1][kbest]) {
      s.KLIMIT = kbest;
      break;
    }
  }
  s.KBEST = s.KLIMIT;
}

// The vector line of one column, before or after the extrapolation.
void ExtrapolationLine(const char* when, const int32_t* ITHREAD, int32_t k, double xest, const BsStepWork& w,
                       const double* y, int32_t NV) {
  brunvel::WriteOdeDetail(std::string(when) + std::to_string(ITHREAD[0]) + " iR = " + std::to_string(ITHREAD[1]) +
                          " k = " + std::to_string(k) + " xest = " + TraceReal(xest, 23, 16) +
                          " yseq = " + TraceVector(w.ySeq, NV, 23, 16) + " y = " + TraceVector(y, NV, 23, 16) +
                          " yerr = " + TraceVector(w.yerr, NV, 23, 16));
}

}  // namespace

// A thread's, kept across jobs by the thread team: each kinetic point starts
// its integration by forgetting the last tolerance (kinetic_point.cpp).
BsStepState& BsStepStateOfThisThread() {
  thread_local BsStepState state;
  return state;
}

void MMID(const double* y, const double* dydx, const int32_t& NVAR, const double& xs, const double& htot,
          const int32_t& NSTEP, double* yout, brunvel::DerivsRoutine DERIVS, double* RPAR) {
  thread_local double yold[kMaxBsEquations];
  thread_local double yn[kMaxBsEquations];
  const double h = htot / NSTEP;
  for (int32_t i = 0; i < NVAR; ++i) {
    yold[i] = y[i];
    yn[i] = y[i] + h * dydx[i];
  }
  double x = xs + h;
  DERIVS(x, yn, yout, RPAR);
  const bool detail = ODEDETAIL.load(std::memory_order_relaxed) != 0;
  if (detail)
    brunvel::WriteOdeDetail("MMid 1: htot = " + TraceReal(htot, 23, 16) + " xs = " + TraceReal(xs, 23, 16) +
                            "\ndydx = " + TraceVector(dydx, NVAR, 25, 16) + "\n   y = " + TraceVector(y, NVAR, 25, 16) +
                            "\nyout = " + TraceVector(yout, NVAR, 25, 16) + "\n");
  const double h2 = 2.0 * h;
  for (int32_t n = 2; n <= NSTEP; ++n) {
    for (int32_t i = 0; i < NVAR; ++i) {
      const double swap = yold[i] + h2 * yout[i];
      yold[i] = yn[i];
      yn[i] = swap;
    }
    x = x + h;
    DERIVS(x, yn, yout, RPAR);
    if (detail)
      brunvel::WriteOdeDetail("MMid 2: n = " + std::to_string(n) + " x = " + TraceReal(x, 23, 16) + "\n  yn = " +
                              TraceVector(yn, NVAR, 25, 16) + "\nyout = " + TraceVector(yout, NVAR, 25, 16));
  }
  for (int32_t i = 0; i < NVAR; ++i) yout[i] = 0.5 * (yold[i] + yn[i] + h * yout[i]);
  if (detail) brunvel::WriteOdeDetail("MMid 3:\nyout = " + TraceVector(yout, NVAR, 25, 16));
}

void PZEXTR(const int32_t& IEST, const double& xest, const double* YEST, double* YZ, double* DY, const int32_t& NV,
            double* TABCOLS, double* XTAB) {
  auto column = [&](int32_t c) { return TABCOLS + static_cast<size_t>(c - 1) * kMaxBsEquations; };
  XTAB[IEST - 1] = xest;
  for (int32_t j = 0; j < NV; ++j) DY[j] = YZ[j] = YEST[j];
  if (IEST == 1) {
    std::copy(YEST, YEST + NV, column(1));
    return;
  }
  thread_local double DIFFS[kMaxBsEquations];
  std::copy(YEST, YEST + NV, DIFFS);
  for (int32_t i = 1; i <= IEST - 1; ++i) {
    const double delta = 1.0 / (XTAB[IEST - i - 1] - xest);
    const double f1 = xest * delta;
    const double f2 = XTAB[IEST - i - 1] * delta;
    double* tab = column(i);
    for (int32_t j = 0; j < NV; ++j) {
      const double q = tab[j];
      tab[j] = DY[j];
      const double d = DIFFS[j] - q;
      DY[j] = f1 * d;
      DIFFS[j] = f2 * d;
      YZ[j] += DY[j];
    }
  }
  std::copy(DY, DY + NV, column(IEST));
}

void BSSTEP(double* y, const int32_t* ITHREAD, double* RPAR, const double* dydx, const int32_t& NV, double& x,
            const double& HTRY, const double& EPS, const double* YSCAL, double& hDid, double& hNext,
            brunvel::DerivsRoutine DERIVS, int32_t& IFAIL, char* MSG, int32_t MSGLEN) {
  IFAIL = 0;
  if (NV > kMaxBsEquations) {
    IFAIL = kStatusTooManyEquations;
    brunvel::AssignFixedText(MSG, MSGLEN, "Too many equations for the ODE integrator");
    return;
  }
  BsStepState& s = BsStepStateOfThisThread();
  BsStepWork& w = WorkOfThisThread();
  const bool trace = ODEDEBUG != 0;
  const bool detail = ODEDETAIL.load(std::memory_order_relaxed) != 0;
  if (EPS != s.LASTTOL) {
    if (trace)
      brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  Tol = " + TraceReal(EPS, 11, 4) + " was " +
                              TraceReal(s.LASTTOL, 11, 4));
    SetUp(s, EPS, hNext);
  }
  double h = HTRY;
  std::copy(y, y + NV, w.YSTART);
  if (h != hNext || x != s.xNew) {
    if (trace)
      brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  h = " + TraceReal(h, 11, 4) +
                              " hNext = " + TraceReal(hNext, 11, 4) + "  x = " + TraceReal(x, 11, 4) +
                              " xNew = " + TraceReal(s.xNew, 11, 4));
    s.FRESHSTART = true;
    s.KBEST = s.KLIMIT;
  }
  bool reduct = false;
  int32_t k = 0;
  for (;;) {
    double red = 0.0;
    bool accepted = false;
    double previousErrmax = 0.0;  // the scaled correction of the column before
    double suspectFactor = 0.0;   // error factor of a rounding-level column awaiting agreement; 0 when none
    for (k = 1; k <= s.KLIMIT; ++k) {
      s.xNew = x + h;
      if (trace)
        brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  Main loop k = " + std::to_string(k) +
                                "  nSeq = " + std::to_string(nSeq[k]));
      // A step below the resolution of x, or an error norm that is not a
      // finite number, cannot be completed: the state is left at x.
      auto giveUp = [&]() {
        IFAIL = 3;
        brunvel::AssignFixedText(MSG, MSGLEN, "Step size underflow in BSStep");
        std::copy(w.YSTART, w.YSTART + NV, y);
        hDid = h;
        hNext = h;
      };
      if (s.xNew == x) {
        giveUp();
        return;
      }
      MMID(w.YSTART, dydx, NV, x, h, nSeq[k], w.ySeq, DERIVS, RPAR);
      const double xest = (h / nSeq[k]) * (h / nSeq[k]);
      if (detail) {
        brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  ySeq = " + TraceVector(w.ySeq, NV, 11, 4, " ") +
                                "   xest = " + TraceReal(xest, 11, 4));
        ExtrapolationLine("Thr bef ", ITHREAD, k, xest, w, y, NV);
      }
      PZEXTR(k, xest, w.ySeq, y, w.yerr, NV, w.TABCOLS, w.XTAB);
      double errmax = 0.0;
      if (k >= 2) {
        if (detail) ExtrapolationLine("Thr aft ", ITHREAD, k, xest, w, y, NV);
        errmax = TINY;
        for (int32_t i = 0; i < NV; ++i) {
          const double correction = std::fabs(w.yerr[i]);
          const double q = correction <= kRoundingCorrection * std::fabs(y[i]) ? 0.0 : correction / std::fabs(YSCAL[i]);
          if (!(q <= errmax)) errmax = q;
        }
        const bool rounding = errmax <= kRoundingCorrection;
        errmax /= EPS;
        if (!std::isfinite(errmax)) {
          giveUp();
          return;
        }
        const double p = static_cast<double>(1.0f / static_cast<float>(2 * k - 1));
        if (suspectFactor > 0.0) {
          if (rounding) {
            w.ERRFAC[k - 1] = std::pow(errmax / SAFE1, p);
            accepted = true;
            break;
          }
          red = SAFE2 / suspectFactor;
          break;
        }
        const bool suspect = rounding && k >= 3 && previousErrmax >= 1.0;
        const double columnError = suspect ? previousErrmax : errmax;
        previousErrmax = errmax;
        w.ERRFAC[k - 1] = std::pow(columnError / SAFE1, p);
        if (suspect) {
          if (k < s.KLIMIT) {
            suspectFactor = w.ERRFAC[k - 1];
            continue;
          }
          red = SAFE2 / w.ERRFAC[k - 1];
          break;
        }
      }
      if (k >= 2 && (k >= s.KBEST - 1 || s.FRESHSTART)) {
        const int32_t m = k - 1;
        if (errmax < 1.0) {
          accepted = true;
          break;
        }
        if (k == s.KLIMIT || k == s.KBEST + 1) {
          red = SAFE2 / w.ERRFAC[m];
          break;
        }
        if (k == s.KBEST) {
          if (s.CORRFAC[s.KBEST - 1][s.KBEST] < w.ERRFAC[m]) {
            red = 1.0 / w.ERRFAC[m];
            break;
          }
        } else if (s.KBEST == s.KLIMIT) {
          if (s.CORRFAC[m][s.KLIMIT - 1] < w.ERRFAC[m]) {
            red = SAFE2 * s.CORRFAC[m][s.KLIMIT - 1] / w.ERRFAC[m];
            break;
          }
        } else if (s.CORRFAC[m][s.KBEST] < w.ERRFAC[m]) {
          red = s.CORRFAC[m][s.KBEST - 1] / w.ERRFAC[m];
          break;
        }
      }
    }
    if (accepted) break;
    red = std::min(red, REDMIN);
    red = std::max(red, REDMAX);
    h *= red;
    reduct = true;
    if (trace)
      brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  Reduction = " + TraceReal(red, 11, 4) +
                              "  Reduced h = " + TraceReal(h, 11, 4));
  }

  const int32_t m = k - 1;
  s.FRESHSTART = false;
  x = s.xNew;
  hDid = h;
  double wrkmin = 1.0e35;
  double scale = 1.0;
  for (int32_t kk = 1; kk <= m; ++kk) {
    const double fact = std::max(w.ERRFAC[kk], SCALMX);
    const double work = fact * s.COLWORK[kk + 1];
    if (work < wrkmin) {
      scale = fact;
      wrkmin = work;
      s.KBEST = kk + 1;
    }
  }
  hNext = h / scale;
  if (trace)
    brunvel::WriteOdeDetail(ThreadPrefix(ITHREAD) + "  Succesful step of " + TraceReal(hDid, 11, 4) +
                            " to x = " + TraceReal(x, 11, 4) + "   scale = " + TraceReal(scale, 11, 4) +
                            "  Prelim hNext = " + TraceReal(hNext, 11, 4));
  if (s.KBEST >= k && s.KBEST != s.KLIMIT && !reduct) {
    const double fact = std::max(scale / s.CORRFAC[s.KBEST - 1][s.KBEST], SCALMX);
    if (s.COLWORK[s.KBEST + 1] * fact <= wrkmin) {
      hNext = h / fact;
      ++s.KBEST;
    }
  }
}

}  // namespace ODE_INTEGRATORS
