// Two small solvers that put a closed association scheme at equilibrium at one
// radial point: a safeguarded Newton search for the root of a conservation
// polynomial inside a bracket, and Newton's method for the two free
// concentrations of a two-component system.
//
// Polynomial: f(x) = COEF(0) + x·P(K·x), P(z) = COEF(1) + COEF(2)·z + … +
// COEF(N)·z^(N−1), so f(x) = COEF(0) + Σ COEF(i)·K^(i−1)·x^i.
//
// Two components (totals T1, T2; constants K1 on X, K2 on Y, KH linking them;
// v = 1 − K1·X, u = 1 − K2·Y): the residuals
//   F1 = X² + X·(T2 − T1)·v² − (Y/KH)·v²
//   F2 = Y·(u²/KH + X) − X·T2·u²
// are X·v² and X·u² times the mismatches of T1 = X/v² + T2 − Y/(KH·X) and
// T2 = Y/u² + Y/(KH·X).
#pragma once

#include <cstdint>

namespace EQUILIBRIUMSOLVERS {

// The root value that says the bracket holds no sign change.
inline constexpr double kNoRootInBracket = 1e300;
// Safeguarded passes before the search falls back to plain bisection.
inline constexpr int32_t kRootNewtonPasses = 200;

// COEF holds COEF(0..N). X = XGUESS when it lies in [XLO, XHI], else the
// midpoint; returns the root in X, or kNoRootInBracket when f(XLO) and f(XHI)
// have the same sign. Newton steps that leave the bracket become false
// position; an overflowing value (|f| > 1e100 or infinite) buys ten bisections;
// after kRootNewtonPasses passes the bracket is bisected until it closes.
void ROOTBRACKETSEARCH(const int32_t& N, const double* COEF, const double& K, const double& XLO, const double& XHI,
                       const double& XGUESS, double& X);

inline constexpr int32_t kTwoCompMaxIterations = 100;

// T = (T1, T2), K = (K1, K2). X and Y start from their values, or, both 0,
// from min(1/K1, T1)/2 and min(1/KH, T2)/2; the iterates are clamped to
// [0, T1] × [0, T2]. ITER: the pass that converged (1..100), or 101 when none
// did or a step was not finite (X, Y then hold the last finite iterate);
// negated when the result lies outside [0, T1] × [0, T2] (a negative total).
void TWOCOMPNEWTON(const double* T, const double* K, const double& KH, double& X, double& Y, int32_t& ITER);

}  // namespace EQUILIBRIUMSOLVERS
