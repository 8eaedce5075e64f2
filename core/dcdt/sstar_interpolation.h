// The dc/dt of each scan pair over the radial grid, converted to apparent
// sedimentation coefficients and interpolated onto one uniform s* grid.
#pragma once

#include <cstdint>

// Statuses of the s* interpolation.
namespace brunvel {
inline constexpr int32_t kSStarNoPair = 21;        // fewer than two selected scans, or no scan times
inline constexpr int32_t kSStarNoSpeed = 22;       // omega^2 zero: no s* can be formed
inline constexpr int32_t kSStarBadGrid = 23;       // fewer than two s* grid points, or no radial point
inline constexpr int32_t kSStarNoArrays = 24;      // scans or dcdt not sized for this computation
}  // namespace brunvel

// The factor from s* to the sedimentation coefficient corrected to water at
// 20 degrees Celsius for a solute of the reference partial specific volume:
//   sStarFactor = viscosityRatio (1 - 0.725 x 0.99823) / (1 - vbar density).
double SStarCorrectionFactor(double viscosityRatio, double vbar, double density);

// Builds sStarDcdtGrid (copied into sStarGrid), sStarGridStep and the
// middle pair's refRadiusMid and sStarScaleMid from the scan times, once
// before the wavelengths are interpolated. The grid runs from 0 to the s* of
// 0.1 cm beyond the base at the first pair's time (flotation: from the s* of
// 0.1 cm inside the meniscus to 0), or is (N - 1) deltaSStar long when
// deltaSStar > 0; its last point is exact.
int32_t DcdtSStarGridSet(const int32_t& flotation, const double& meniscus, const double& base,
                         const double& deltaSStar, const double& sStarFactor);

// For wavelength iWavelengthF, the pairs k = 1..nScanPairs (later scan
// nScanPairs + k, earlier scan k) give y = (earlier - later) / dt on rGrid at
// s* = ln(r / b) sStarFactor / (omega^2 tSed), interpolated onto the grid
// into dcdt(., k, iWavelengthF) (0 outside the pair's s* range). Calls for
// different wavelengths may run in parallel once the grid is set. With
// iWavelengthF = -1 it rebuilds the grid with these settings and recomputes
// every wavelength. Returns 0 or a status above.
int32_t DCDT_SSTARINTERPOLATE(const int32_t& iWavelengthF, const int32_t& nRGridPoints, const double* rGrid,
                              const int32_t& flotation, const double& meniscus, const double& base,
                              const double& deltaSStar, const double& sStarFactor);
