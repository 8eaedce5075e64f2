// The words of the wide distribution analysis (WDA) that the WDA job's set-up
// writes before the analysis, the words the WDA driver derives from them,
// and the per-radial-point results that every wavelength shares. The number of
// radial points is DCDT::nRadialPoints; the arrays of the analysis are those of
// core/dcdt/dcdt_arrays.h. Indices start at 1.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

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

struct WdaRecords {
  // Written by the WDA job's set-up.
  FixedArray<double, Dim1(kMaxRadialPoints)> radialPoints;  // radius of each radial point, cm; < 0: skipped
  int32_t nSpeeds = 0;                                      // rotor-speed groups, at most 20
  FixedArray<int32_t, Dim1(kMaxSpeeds)> rpmOfSpeed;         // rotor speed of each group, rpm
  double sCorr = 1.0;      // s* to corrected s: the driver multiplies s* by it, the analysis divides the signal
  bool flotation = false;  // flotation run: the cell base replaces the meniscus
  bool speedChangeSplit = false;   // no derivative across the boundary between two speeds
  int32_t nPlateauIterations = 1;  // iterations of the plateau correction
  double smoothPct = 2.0;          // smoothing window, per cent of the grid
  int32_t nPasses = 3;             // smoothing passes
  bool wdaSemUnsmoothed = true;    // standard deviations of the mean from the unsmoothed curves
  double wdaViscosityRatio = 0;    // solvent viscosity ratio (table-file header only)
  double wdaDensity = 0;           // solvent density, g/ml (table-file header only)
  double wdaPsv = 0;               // partial specific volume, ml/g (table-file header only)
  // Per radial point: chosen by the user for plotting (non-zero).
  FixedArray<uint8_t, Dim1(kMaxRadialPoints)> wdaRadiusSelected;

  // Debug outputs of the WDA table file. Bits of wdaDumpFlags: 0 input data,
  // 1 transform to (s*, f), 2 log-uniform grid, 3 after the derivative, 4 after
  // the plateau correction, 5 after the interpolation, 6 after the smoothing,
  // 7 averages over all radii.
  int32_t wdaDumpFlags = 0;
  // 0: every wavelength; k > 0: wavelength index k only; negative: minus a
  // wavelength in tenths of a nm, which the driver turns into its index (0 when
  // the run has no such wavelength).
  int32_t wdaDumpWavelength = 0;
  int32_t wdaDumpRadius = 0;         // radial point whose per-radius sections are always written
  bool wdaDumpSelectedOnly = false;  // per-radius sections only for the chosen radial points

  // Set by the driver.
  int32_t nWL = 0;                                                 // wavelengths of the last WDA
  int32_t nScansMax = 0;                                           // largest entry of DCDT::nScans
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> speedOfScan;       // speed group 1..nSpeeds of each scan
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> scanNumberOfScan;  // scan number of each scan

  // Results shared by the wavelengths, kept for the plots and the WDA report.
  FixedArray<int32_t, Dim1(kMaxRadialPoints)> iGrid0;  // first grid index filled at each radial point
  FixedArray<int32_t, Dim1(kMaxRadialPoints)> iGrid1;  // last grid index filled (iGrid0 > iGrid1: none)
  // (1 first, 2 last; speed; radial point): grid indices filled between two scans of one speed.
  FixedArray<int32_t, Dim1(2), Dim1(kMaxSpeeds), Dim1(kMaxRadialPoints)> speedGridRange;
  int32_t nSmoothPoints = 0;  // smoothing window of the last WDA, grid points
};
inline constinit WdaRecords theWdaRecords{};
// The screen reads the results after the job; the next WDA starts without them.
inline const bool theWdaRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kWdaJob, [] { brunvel::RecordsToInitial(theWdaRecords); });

inline auto& radialPoints = theWdaRecords.radialPoints;
inline auto& nSpeeds = theWdaRecords.nSpeeds;
inline auto& rpmOfSpeed = theWdaRecords.rpmOfSpeed;
inline auto& sCorr = theWdaRecords.sCorr;
inline auto& flotation = theWdaRecords.flotation;
inline auto& speedChangeSplit = theWdaRecords.speedChangeSplit;
inline auto& nPlateauIterations = theWdaRecords.nPlateauIterations;
inline auto& smoothPct = theWdaRecords.smoothPct;
inline auto& nPasses = theWdaRecords.nPasses;
inline auto& wdaSemUnsmoothed = theWdaRecords.wdaSemUnsmoothed;
inline auto& wdaViscosityRatio = theWdaRecords.wdaViscosityRatio;
inline auto& wdaDensity = theWdaRecords.wdaDensity;
inline auto& wdaPsv = theWdaRecords.wdaPsv;
inline auto& wdaRadiusSelected = theWdaRecords.wdaRadiusSelected;
inline auto& wdaDumpFlags = theWdaRecords.wdaDumpFlags;
inline auto& wdaDumpWavelength = theWdaRecords.wdaDumpWavelength;
inline auto& wdaDumpRadius = theWdaRecords.wdaDumpRadius;
inline auto& wdaDumpSelectedOnly = theWdaRecords.wdaDumpSelectedOnly;
inline auto& nWL = theWdaRecords.nWL;
inline auto& nScansMax = theWdaRecords.nScansMax;
inline auto& speedOfScan = theWdaRecords.speedOfScan;
inline auto& scanNumberOfScan = theWdaRecords.scanNumberOfScan;
inline auto& iGrid0 = theWdaRecords.iGrid0;
inline auto& iGrid1 = theWdaRecords.iGrid1;
inline auto& speedGridRange = theWdaRecords.speedGridRange;
inline auto& nSmoothPoints = theWdaRecords.nSmoothPoints;

}  // namespace WDA_ANALYSIS
