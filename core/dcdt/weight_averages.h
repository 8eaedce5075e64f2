// Number-, weight-, z- and (z+1)-average sedimentation coefficients of an
// apparent distribution over a range of its s* grid, with standard errors.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

namespace DCDT {

// Sedimentation coefficients in seconds, exactly as the s* grid holds them.
struct WeightAverageRecord {
  double sn = 0;        // M1 / M0, number average
  double sw = 0;        // M2 / M1, weight average
  double sz = 0;        // M3 / M2, z average
  double szPlus1 = 0;   // M4 / M3, (z+1) average
  double snError = 0;   // standard errors of the four averages
  double swError = 0;
  double szError = 0;
  double szPlus1Error = 0;
  double area = 0;      // M1, the area under the distribution over the range
};
static_assert(sizeof(WeightAverageRecord) == 9 * sizeof(double));

// WDA-mode inputs that the screen fills for one wavelength just before
// DCDT_WEIGHTAVERAGES, at the indices of the WDA s* grid.
inline constexpr int32_t kWtAvgBufferPoints = 2000;
struct WeightAverageBuffers {
  brunvel::FixedArray<double, brunvel::Dim1(kWtAvgBufferPoints)> wtAvgGHat;    // average gHat over the radial points
  brunvel::FixedArray<double, brunvel::Dim1(kWtAvgBufferPoints)> wtAvgSdGHat;  // its standard deviation of the mean
  brunvel::FixedArray<double, brunvel::Dim1(kWtAvgBufferPoints)> wtAvgG;       // average g
  brunvel::FixedArray<double, brunvel::Dim1(kWtAvgBufferPoints)> wtAvgSdG;     // its standard deviation of the mean
};
// Joins no job: no job reads it; the screen fills it just before its own call
// of DCDT_WEIGHTAVERAGES, outside any job.
inline constinit WeightAverageBuffers theWeightAverageBuffers{};
inline auto& wtAvgGHat = theWeightAverageBuffers.wtAvgGHat;
inline auto& wtAvgSdGHat = theWeightAverageBuffers.wtAvgSdGHat;
inline auto& wtAvgG = theWeightAverageBuffers.wtAvgG;
inline auto& wtAvgSdG = theWeightAverageBuffers.wtAvgSdG;

}  // namespace DCDT

// Moments of the distribution y(lo..hi) on the grid s(lo..hi) (1-based
// arrays), with sigma its standard deviation at each point: Mk = trapezoidal
// integral of s^(k-1) y ds for k = 0..4, their variances from the trapezoid
// weights with independent points, the four ratios and their errors by
// propagation of relative errors, and the area M1. A range of fewer than two
// points gives NO_VALUE in every field; a ratio whose denominator is zero or
// not finite (no distribution over the range for it) gives NO_VALUE for the
// ratio and its error, and an error that cannot be propagated is NO_VALUE.
void WTAVG_MOMENTS(const double* y, const double* sigma, const double* s, const int32_t& lo, const int32_t& hi,
                   DCDT::WeightAverageRecord& result);

// Weight averages of gHat (result1) and g (result2) over the grid points
// first + 1 .. first + count (first zero-based). mode 0: the dc/dt averages of
// wavelength `wavelength` (1-based) on sStarDcdtGrid; otherwise the WDA
// buffers on sStarGrid. A range of fewer than two points, or one that is not
// inside the grid, the buffers or the computed wavelengths, gives two records
// of NO_VALUE.
void DCDT_WEIGHTAVERAGES(const int32_t& mode, const int32_t& wavelength, const int32_t& first, const int32_t& count,
                         DCDT::WeightAverageRecord& result1, DCDT::WeightAverageRecord& result2);
