// The Levenberg-Marquardt minimiser of a fit: MINPACK's lmdif scheme with the
// fit's own steps (best-point history and minimum files, progress on the fit
// screen, the "_LMLog" file) and with penalty points treated as rejected steps.
#pragma once

#include <cstdint>
#include <span>

#include "core/fit/minimiser_records.h"

namespace brunvel {

// Minimises the sum of squares of fcn's m residuals over the n values of x,
// working in LMRESIDUALS and LMJACOBIAN (allocated by LMFIT_SETUP; the
// Jacobian's row count is the leading dimension). On return x is the last
// accepted point, fbest its criterion, bestPointCount GRAND_TOTAL_COUNT after
// its evaluation (unchanged when no step was accepted), LMINFO the outcome:
// 0 improper input (also a start point answered with a penalty), 1..8 as
// MINPACK's lmdif, -1 a stop asked by fcn or no work memory, -99 an allocation
// failure recorded at a new best point. ITERATIONCOUNT and FUNCTIONEVALCOUNT
// (FITPROGRESS::FitIterationCounter and FUNCEVALS, core/fit/minimiser_counters.h) count the work; the first
// columns of PARAMS, FUNCVALUE and ITER hold the last accepted points, newest
// first; ipvt receives qrfac's pivot order (columns numbered from 1) and qtf
// the first n elements of Q-transpose times the residuals; minimumWrite is called at the start point and at every accepted step.
// A trial point answered with a penalty, or with residuals that are not
// finite, is a rejected step (ratio 0, the step bound shrinks tenfold).
void LMFIT(const ResidualFunction& fcn, int32_t m, int32_t n, std::span<double> x, double ftol, double xtol,
           double gtol, int32_t maxfev, double epsfcn, std::span<double> diag, int32_t mode, double factor,
           int32_t nprint, double& fbest, int32_t& bestPointCount, std::span<int32_t> ipvt, std::span<double> qtf,
           const BestPointWriter& minimumWrite = {});

}  // namespace brunvel
