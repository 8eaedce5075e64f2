// Bracketed polynomial root search and the two-component Newton solve.
#include "core/chemistry/root_searches.h"

#include <algorithm>
#include <cmath>

#include "core/chemistry/dense_lu.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// Horner's scheme in z = K·x, so the powers of K are never formed on their own; N must be at least
// 1. With COEF = (−6, 1, 2), K = 0.5 and x = 2, z = 1, p = 2 + 1 = 3 and the value is −6 + 2·3 =
// 0.
double PolyValue(int32_t N, const double* COEF, double K, double x) {
  const double z = K * x;
  double p = COEF[N];
  for (int32_t i = N - 1; i >= 1; --i) p = p * z + COEF[i];
  return COEF[0] + x * p;
}

// The derivative is Σ i·COEF(i)·z^(i−1), because the factor x outside P raises each power by one.
// The example of PolyValue gives 2·2·1 + 1 = 5.
double PolySlope(int32_t N, const double* COEF, double K, double x) {
  const double z = K * x;
  double d = N * COEF[N];
  for (int32_t i = N - 1; i >= 1; --i) d = d * z + i * COEF[i];
  return d;
}

// A bound on the bisection passes: enough to close any bracket of doubles.
inline constexpr int32_t kMaxBisections = 4200;

}  // namespace

void ROOTBRACKETSEARCH(const int32_t& N, const double* COEF, const double& K, const double& XLO, const double& XHI,
                       const double& XGUESS, double& X) {
  X = (XGUESS >= XLO && XGUESS <= XHI) ? XGUESS : (XLO + XHI) / 2;
  double low = XLO;
  double high = XHI;
  double flo = PolyValue(N, COEF, K, low);
  double fhi = PolyValue(N, COEF, K, high);
  if (flo == 0.0) {
    X = XLO;
    return;
  }
  if (fhi == 0.0) {
    X = XHI;
    return;
  }
  // Zeros at the ends were returned above, so the sign bits here compare two values that are not
  // zero.
  if (std::signbit(flo) == std::signbit(fhi)) {
    X = kNoRootInBracket;
    return;
  }
  // From here on f(low) is negative and f(high) positive, so low may be the larger x; the inside
  // test below therefore uses min and max.
  if (flo > 0.0) {
    std::swap(low, high);
    std::swap(flo, fhi);
  }
  int32_t bisections = 0;
  double slope = 0.0;
  for (int32_t pass = 1;; ++pass) {
    const double previous = X;
    const double fx = PolyValue(N, COEF, K, X);
    // The pass that meets the overflow makes the first of the ten bisections. The slope is not
    // formed while they last and is computed anew before the next Newton step.
    if (std::isinf(fx) || fx > 1e100) {
      bisections = 10;
    } else if (bisections == 0) {
      slope = PolySlope(N, COEF, K, X);
    }
    // The bracket is narrowed before the step, so the sign change stays between low and high
    // whatever the step does.
    if (fx < 0.0) {
      low = X;
      flo = fx;
    } else {
      high = X;
      fhi = fx;
    }
    if (pass > kRootNewtonPasses) {
      X = (low + high) / 2;
    } else if (bisections > 0) {
      X = (low + high) / 2;
      --bisections;
    } else {
      X = X - fx / slope;
      // A zero slope gives an infinite or NaN step, which fails this test as well and falls to
      // false position.
      const bool inside = (X > std::min(low, high)) && (X < std::max(low, high));
      if (!inside) X = low + (high - low) * (-flo) / (fhi - flo);
    }
    const double change = std::fabs((X - previous) / X);
    // The negated comparison also stops on NaN, as when X and the previous X are both zero.
    if (!(change > 1e-15) || pass > kRootNewtonPasses + kMaxBisections) return;
  }
}

void TWOCOMPNEWTON(const double* T, const double* K, const double& KH, double& X, double& Y, int32_t& ITER) {
  const double T1 = T[0];
  const double T2 = T[1];
  const double K1 = K[0];
  const double K2 = K[1];
  // X = Y = 0 makes both residuals zero, so Newton would stop at once on that empty solution. Half
  // of the smaller bound also keeps K1·X at or below 0.5: K1 = 2 and T1 = 1 give X = 0.25 and v =
  // 0.5.
  if (X == 0.0 && Y == 0.0) {
    X = std::min(1.0 / K1, T1) / 2;
    Y = std::min(1.0 / KH, T2) / 2;
  }
  // The residuals are products of two concentrations and the steps are single ones, hence T1
  // squared in one limit and T1 in the other.
  const double tolF = T1 * T1 * 1e-10;
  const double tolX = T1 * 1e-10;
  for (ITER = 1; ITER <= kTwoCompMaxIterations; ++ITER) {
    const double v = 1.0 - K1 * X;
    const double u = 1.0 - K2 * Y;
    const double F1 = X * X + X * (T2 - T1) * v * v - (Y / KH) * v * v;
    const double F2 = Y * (u * u / KH + X) - X * T2 * u * u;
    double J[4];
    // Column-major for the LU pair: J[0] and J[1] are the X derivatives of F1 and F2, J[2] and
    // J[3] the Y derivatives.
    J[0] = 2.0 * X + v * ((1.0 - 3.0 * K1 * X) * (T2 - T1) + 2.0 * K1 * Y / KH);
    J[1] = Y - T2 * u * u;
    J[2] = -v * v / KH;
    J[3] = 1.0 / KH + X + (K2 / KH) * Y * (3.0 * K2 * Y - 4.0) + 2.0 * K2 * T2 * X * u;
    int32_t pivots[2];
    double det = 0.0;
    const int32_t two = 2;
    LUDECOMPOSE(two, J, pivots, det);
    double d[2] = {-F1, -F2};
    LUBACKSUBST(two, J, pivots, d);
    if (!std::isfinite(d[0]) || !std::isfinite(d[1])) {
      // Set by hand to the value the loop counter has after running out, so both failures look
      // alike to the caller.
      ITER = kTwoCompMaxIterations + 1;
      break;
    }
    X = std::max(std::min(X + d[0], T1), 0.0);
    Y = std::max(std::min(Y + d[1], T2), 0.0);
    // F1 and F2 belong to the point before the step, but X and Y have already moved, so the result
    // is one step further than the residuals tested.
    if (std::fabs(F1) + std::fabs(F2) < tolF || std::fabs(d[0]) + std::fabs(d[1]) < tolX) break;
  }
  if (X < 0.0 || X > T1 || Y < 0.0 || Y > T2) ITER = -ITER;
}

}  // namespace EQUILIBRIUMSOLVERS
