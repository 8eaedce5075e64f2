// The words of the wide distribution analysis (WDA) that the dc/dt screen sets
// before it starts the WDA worker, the words the WDA driver derives from them,
// and the per-radial-point results that every wavelength shares. The number of
// radial points is DCDT::nRadialPoints; the arrays of the analysis are those of
// core/dcdt/dcdt_arrays.h. Indices start at 1.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace WDA_ANALYSIS {

using brunvel::Dim1;
using brunvel::FixedArray;

inline constexpr int32_t kMaxRadialPoints = 200;  // radial points of one WDA
inline constexpr int32_t kMaxGridPoints = 2000;   // s* grid points an analysis and the averages accept
inline constexpr int32_t kGridCapacity = 1001;    // s* grid points the driver builds
inline constexpr int32_t kGridSteps = 1000;       // steps of ln s* between the smallest and largest s*
inline constexpr int32_t kMaxSpeeds = 20;         // rotor-speed groups of one run
// ln 1e-30: the logarithm of the s* that stands in for a scan whose s* is zero or negative.
inline constexpr double kLogNoSStar = -69.07755278982137;
inline constexpr double kNoSStar = 1e-30;

// Set by the screen before the WDA starts.
inline FixedArray<double, Dim1(kMaxRadialPoints)> radialPoints;  // radius of each radial point, cm; < 0: skipped
inline int32_t nSpeeds = 0;                                      // rotor-speed groups, at most 20
inline FixedArray<int32_t, Dim1(kMaxSpeeds)> rpmOfSpeed;         // rotor speed of each group, rpm
inline double sCorr = 1.0;      // s* to corrected s: the driver multiplies s* by it, the analysis divides the signal
inline bool flotation = false;  // flotation run: the cell base replaces the meniscus
inline bool speedChangeSplit = false;   // no derivative across the boundary between two speeds
inline int32_t nPlateauIterations = 1;  // iterations of the plateau correction
inline double smoothPct = 2.0;          // smoothing window, per cent of the grid
inline int32_t nPasses = 3;             // smoothing passes
inline bool wdaSemUnsmoothed = true;    // standard deviations of the mean from the unsmoothed curves
inline double wdaViscosityRatio = 0;    // solvent viscosity ratio (table-file header only)
inline double wdaDensity = 0;           // solvent density, g/ml (table-file header only)
inline double wdaPsv = 0;               // partial specific volume, ml/g (table-file header only)
// Per radial point: chosen by the user for plotting (non-zero).
inline FixedArray<uint8_t, Dim1(kMaxRadialPoints)> wdaRadiusSelected;

// Debug outputs of the WDA table file. Bits of wdaDumpFlags: 0 input data,
// 1 transform to (s*, f), 2 log-uniform grid, 3 after the derivative, 4 after
// the plateau correction, 5 after the interpolation, 6 after the smoothing,
// 7 averages over all radii.
inline int32_t wdaDumpFlags = 0;
// 0: every wavelength; k > 0: wavelength index k only; negative: minus a
// wavelength in tenths of a nm, which the driver turns into its index (0 when
// the run has no such wavelength).
inline int32_t wdaDumpWavelength = 0;
inline int32_t wdaDumpRadius = 0;         // radial point whose per-radius sections are always written
inline bool wdaDumpSelectedOnly = false;  // per-radius sections only for the chosen radial points

// Set by the driver.
inline int32_t nWL = 0;                                                 // wavelengths of the last WDA
inline int32_t nScansMax = 0;                                           // largest entry of DCDT::nScans
inline FixedArray<int32_t, Dim1(brunvel::kMaxScans)> speedOfScan;       // speed group 1..nSpeeds of each scan
inline FixedArray<int32_t, Dim1(brunvel::kMaxScans)> scanNumberOfScan;  // scan number of each scan

// Results shared by the wavelengths, kept for the plots and the WDA report.
inline FixedArray<int32_t, Dim1(kMaxRadialPoints)> iGrid0;  // first grid index filled at each radial point
inline FixedArray<int32_t, Dim1(kMaxRadialPoints)> iGrid1;  // last grid index filled (iGrid0 > iGrid1: none)
// (1 first, 2 last; speed; radial point): grid indices filled between two scans of one speed.
inline FixedArray<int32_t, Dim1(2), Dim1(kMaxSpeeds), Dim1(kMaxRadialPoints)> speedGridRange;
inline int32_t nSmoothPoints = 0;  // smoothing window of the last WDA, grid points

}  // namespace WDA_ANALYSIS
