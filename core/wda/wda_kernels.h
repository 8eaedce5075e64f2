// The per-radius steps of the wide distribution analysis: the derivative of
// the signal against s*, the plateau (radial dilution) correction, the
// interpolation onto the log-uniform s* grid and the smoothing on the grid.
// Arrays are passed by their first element and indexed 1..n in the comments;
// at a fixed radius s* falls from scan to scan, so scan 1 has the largest s*.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/wda/wda_settings.h"

namespace WDA_ANALYSIS {

// Rows 1 (first) and 2 (last) of the grid indices filled by each speed's scans.
using SpeedGridRange = FixedArray<int32_t, Dim1(2), Dim1(kMaxSpeeds)>;
// One radius per rotor-speed group (meniscus or base), cm.
using RadiusOfSpeed = FixedArray<double, Dim1(kMaxSpeeds)>;

// dydx(j) = (y(j+1) - y(j-1)) / (x(j+1) - x(j-1)) inside, the forward
// difference (y(2) - y(1)) / (x(2) - x(1)) at the first point, and the last
// point repeats the value before it. One point gets slope 0; n < 1 writes nothing.
void DERIVATIVE2(const int32_t& n, const double* x, const double* y, double* dydx);

// Corrects y = s* dc/ds* for radial dilution, nIterations times:
//   P(n) = (x(n-1) - x(n)) y(n),  P(k) = P(k+1) + (x(k) - x(k+1)) y(k+1),
//   y(k) = y0(k) - 2 P(k) ln(r / ref(k)) / x(k)      for k = 1..n-1,
// where y0 is y on entry, P is summed over the previous iteration's y, and
// ref(k) is the meniscus of scan k's speed (the cell base for a flotation
// run, from the shared `flotation`). y(n) never changes; n < 2 or
// nIterations < 1 leave y as it is.
void WIDE_PLATEAU(const int32_t& n, const int32_t& nIterations, const double* x, const RadiusOfSpeed& meniscusOfSpeed,
                  const RadiusOfSpeed& baseOfSpeed, const double& r, const int32_t* speedOfScan, double* y);

// Carries yA and yB over onto the ascending grid lnGrid(1..m) by linear
// interpolation in lnS, which falls with the scan index. Leading scans whose
// lnS is ln 1e-30 are skipped. Only grid points inside lnS(n)..lnS(i0) are
// written (i0 the first usable scan); first and last bracket them (first > last
// when none is, and always when no scan is usable). speedRange(·, s) brackets
// the points that fall between two scans of speed s (9802 and 0 when none do);
// the speeds come from the shared speedOfScan.
void INTERP4(const int32_t& n, const double* lnS, const double* yB, const double* yA, const int32_t& m,
             const double* lnGrid, double* outB, double* outA, int32_t& first, int32_t& last,
             SpeedGridRange& speedRange);

// Smooths y(1..count) in place nPasses times with a centred moving average of
// width | 1 points, narrowing towards the ends, which stay fixed. A window
// longer than the curve is narrowed to the largest odd width that fits, so no
// point outside the curve is ever read. width < 1, count < 1 or nPasses < 1
// leave y as it is.
void SMOOTH3(double* y, const int32_t& count, const int32_t& nPasses, const int32_t& width);

}  // namespace WDA_ANALYSIS
