// Derivative, plateau correction, grid interpolation and smoothing of the
// wide distribution analysis at one radius.
#include "core/wda/wda_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dcdt/curve_smoothing.h"

namespace WDA_ANALYSIS {

void DERIVATIVE2(const int32_t& n, const double* x, const double* y, double* dydx) {
  if (n < 1) return;
  if (n == 1) {
    dydx[0] = 0;
    return;
  }
  for (int32_t j = 1; j < n - 1; ++j) dydx[j] = (y[j + 1] - y[j - 1]) / (x[j + 1] - x[j - 1]);
  dydx[0] = (y[1] - y[0]) / (x[1] - x[0]);
  dydx[n - 1] = n >= 3 ? dydx[n - 2] : dydx[0];
}

// The integral P(k) runs from just below the smallest s* up to x(k), each
// interval weighted by the ordinate at its smaller-s* end; the last interval
// is counted once more as the width beyond the last scan.
void WIDE_PLATEAU(const int32_t& n, const int32_t& nIterations, const double* x, const RadiusOfSpeed& meniscusOfSpeed,
                  const RadiusOfSpeed& baseOfSpeed, const double& r, const int32_t* speedOfScan, double* y) {
  if (n < 2 || nIterations < 1) return;
  // Work copies stay with the thread, so the parallel loop allocates them once.
  thread_local std::vector<double> y0, P, logRatio;
  y0.assign(y, y + n);
  P.resize(static_cast<size_t>(n));
  logRatio.resize(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const int32_t speed = speedOfScan[k];
    logRatio[k] = std::log(r / (flotation ? baseOfSpeed(speed) : meniscusOfSpeed(speed)));
  }
  for (int32_t iteration = 0; iteration < nIterations; ++iteration) {
    P[n - 1] = (x[n - 2] - x[n - 1]) * y[n - 1];
    for (int32_t k = n - 2; k >= 0; --k) P[k] = P[k + 1] + (x[k] - x[k + 1]) * y[k + 1];
    for (int32_t k = 0; k < n - 1; ++k) y[k] = y0[k] - 2 * P[k] * logRatio[k] / x[k];
  }
}

// For each grid point the interpolation takes the first usable scan k with
// lnS(k) <= lnGrid(j). That is the first k whose running minimum of lnS from
// the first usable scan on is <= lnGrid(j); the running minimum never rises,
// so a binary search finds k even where lnS is not monotone.
void INTERP4(const int32_t& n, const double* lnS, const double* yB, const double* yA, const int32_t& m,
             const double* lnGrid, double* outB, double* outA, int32_t& first, int32_t& last,
             SpeedGridRange& speedRange) {
  for (int32_t s = 1; s <= kMaxSpeeds; ++s) {
    speedRange(1, s) = brunvel::kMaxScans + 1;
    speedRange(2, s) = 0;
  }
  last = m;
  first = m + 1;
  int32_t i0 = 0;  // zero-based from here on
  while (i0 < n && lnS[i0] == kLogNoSStar) ++i0;
  if (i0 >= n) return;

  thread_local std::vector<double> runningMin;
  runningMin.resize(static_cast<size_t>(n));
  runningMin[i0] = lnS[i0];
  for (int32_t k = i0 + 1; k < n; ++k) runningMin[k] = std::min(runningMin[k - 1], lnS[k]);

  auto widen = [&](int32_t speed, int32_t j) {
    speedRange(1, speed) = std::min(speedRange(1, speed), j);
    speedRange(2, speed) = std::max(speedRange(2, speed), j);
  };
  for (int32_t j = 1; j <= m; ++j) {
    const double v = lnGrid[j - 1];
    if (v < lnS[n - 1] || v > lnS[i0]) continue;
    const auto found = std::partition_point(runningMin.begin() + i0, runningMin.begin() + n,
                                            [v](double minimum) { return minimum > v; });
    const int32_t k = static_cast<int32_t>(found - runningMin.begin());
    if (k == 0) {
      outA[j - 1] = yA[0];
      outB[j - 1] = yB[0];
      widen(speedOfScan(1), j);
    } else {
      const double d = (v - lnS[k]) / (lnS[k - 1] - lnS[k]);
      outA[j - 1] = (1 - d) * yA[k] + d * yA[k - 1];
      outB[j - 1] = (1 - d) * yB[k] + d * yB[k - 1];
      if (speedOfScan(k) == speedOfScan(k + 1)) widen(speedOfScan(k + 1), j);
    }
    last = j;
    first = std::min(first, j);
  }
}

void SMOOTH3(double* y, const int32_t& count, const int32_t& nPasses, const int32_t& width) {
  if (width < 1 || count < 1 || nPasses < 1) return;
  // The curve smoothing of the dc/dt averages is the same moving average; it
  // takes at most three passes at a time and lowers an even window to the odd
  // one below, which narrows a window longer than the curve to the widest that fits.
  const int32_t window = std::min(width | 1, count);
  for (int32_t done = 0; done < nPasses; done += 3) DCDT_CURVESMOOTH(y, count, std::min(3, nPasses - done), window);
}

}  // namespace WDA_ANALYSIS
