// The wide distribution analysis of one wavelength at every radial point:
// the signal of each scan as a function of its s*, its derivative, the
// plateau correction, the interpolation onto the log-uniform s* grid, the
// smoothing there and the average over the radial points.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/wda/wda_kernels.h"
#include "core/wda/wda_settings.h"

namespace WDA_ANALYSIS {

using RadialPoints = FixedArray<double, Dim1(kMaxRadialPoints)>;

// Data of the analysis running on this thread; every call overwrites them.
inline thread_local int32_t nGridPoints = 0;                 // points of the s* grid (DCDT::nSGridPoints at entry)
inline thread_local brunvel::AllocatableArray<double, 2> f;  // (scan, radial point): cAvg / sCorr
inline thread_local double sLogGrid0 = 0;                    // ln s* of the first grid point
inline thread_local double sLogGrid1 = 0;                    // ln s* of the last grid point
inline thread_local double sLogGridInc = 0;                  // step of ln s* on the grid
// Radial points in each grid average, nPointsAvg[1..nGridPoints] (on the heap, so
// threads do not each carry it in static storage).
inline thread_local std::vector<int32_t> nPointsAvg;

// Analyses wavelength iWL at radial points 1..nRadialPoints (a negative
// radius is skipped and keeps its results): writes the wavelength's slices of
// gHat, sStar_x_gHat, sStar_x_g, sStarGrid_x_gHatGrid(U), gHatGrid(U) and
// sStarGrid_x_gHatGridAvg, and the WDA table file when the debug outputs ask
// for it. Reads the per-radial-point results that brunvel::WdaRadialPointsPrepare
// computed beforehand (sStar without non-positive entries, omSqTGrid, iGrid0,
// iGrid1, speedGridRange, nSmoothPoints), so calls for different wavelengths
// may run at once. A failed allocation of f (reported by the allocation check)
// leaves the wavelength's results as they were.
void WDA_ANALYZE(const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed, const RadiusOfSpeed& baseOfSpeed,
                 const int32_t& nRadialPoints, const RadialPoints& radialPoints);

}  // namespace WDA_ANALYSIS

namespace brunvel {

// The results of the analysis that do not depend on the wavelength, once for
// every valid radial point, before any wavelength is analysed: s* entries
// that are zero or negative become 1e-30; omSqT is interpolated onto the grid
// (omSqTGrid) with the filled range iGrid0..iGrid1 and speedGridRange; and
// nSmoothPoints = smoothPct % of DCDT::nSGridPoints, rounded half away from zero.
void WdaRadialPointsPrepare(const int32_t& nRadialPoints, const WDA_ANALYSIS::RadialPoints& radialPoints);

}  // namespace brunvel
