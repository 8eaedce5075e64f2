// The fit plot of the main window as the core fills it at every new minimum
// and at a wavelength replot: per run the two plotted scans' calculated
// curves, their extremes with the curve and point that hold them, the
// residual map and the menisci. The curves and extremes live in the fit
// screen's tables (COMMON_UNCLASSIFIED::PLOTSCAN, PLOTCURVES, PLOTYMIN,
// PLOTYMAX; FITPLOTS::PlottedWavelength); the residual map in
// SCANDATA::RESIDPLOT at the plotted wavelength.
#pragma once

#include <array>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace FITPLOTDATA {

// Which curve holds an extreme.
inline constexpr int32_t kExtremeCalculated = 2;
inline constexpr int32_t kExtremeObserved = 3;
inline constexpr int32_t kExtremeResidual = 4;

// The fit plot's extremes and menisci.
struct FitPlotRecords {
  // Per run: minimum and maximum of plotted scan 1, then of scan 2; the curve
  // code and the radial index of each extreme.
  brunvel::FixedArray<int32_t, brunvel::Dim1(4), brunvel::Dim1(brunvel::kMaxRuns)> PLOTEXTREMECODES;
  brunvel::FixedArray<int32_t, brunvel::Dim1(4), brunvel::Dim1(brunvel::kMaxRuns)> PLOTEXTREMEPOSITIONS;
  // The meniscus of every run (RUNINFO::RM) as the plot last took it.
  brunvel::FixedArray<float, brunvel::Dim1(brunvel::kMaxRuns)> PLOTMENISCI;
};
inline FitPlotRecords theFitPlotRecords;
inline const bool theFitPlotRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitPlotRecords); });
inline auto& PLOTEXTREMECODES = theFitPlotRecords.PLOTEXTREMECODES;
inline auto& PLOTEXTREMEPOSITIONS = theFitPlotRecords.PLOTEXTREMEPOSITIONS;
inline auto& PLOTMENISCI = theFitPlotRecords.PLOTMENISCI;

}  // namespace FITPLOTDATA

namespace brunvel {

// The calculated signal of one run as the residual calculation leaves it:
// (radial index, wavelength, pair) for velocity data.
using CalculatedSignal = AllocatableArray<double, 3>;

// One run's plot values while they are gathered, per plotted scan i (0, 1).
struct PlotRecord {
  std::array<float, 2> minimum{}, maximum{}, calculated{}, observed{}, residual{};
  std::array<bool, 2> inRange{};
  std::array<int32_t, 2> scans{};
  std::array<int32_t, 4> codes{}, positions{};
};

// Minimum 1e30, maximum -1e30, calculated 0 for both scans; the rest kept.
void PLOTEXTREMES_INIT(PlotRecord& rec);

// The run's plotted scans (PLOTSCAN), whether radial index j lies in each
// one's fitted range, and for those that do their calculated and observed
// values at wavelength w (velocity data: calculated from `calculated`).
// Returns w.
int32_t PLOTPOINT_FETCH(int32_t run, int32_t w, int32_t j, const CalculatedSignal& calculated, PlotRecord& rec);

// For each plotted scan in range: its residual, its curve value at j, and
// the extremes over the calculated, observed and residual values (a tie
// keeps the earlier curve; a value that is not a number never becomes one).
void PLOTEXTREMES_UPDATE(int32_t run, int32_t j, PlotRecord& rec);

// The gathered extremes, codes and positions into the run's plot data.
void PLOTEXTREMES_STORE(int32_t run, const PlotRecord& rec);

// The run's two plotted curves and extremes at wavelength w over the radial
// indices c..d (INIT, FETCH and UPDATE for each index, then STORE).
void PlotCurvesFill(int32_t run, int32_t w, int32_t c, int32_t d, const CalculatedSignal& calculated);

// The run's residual map at wavelength w: observed minus calculated for
// every pair or scan k and radial index c..d inside k's fitted range, 0
// outside it.
void ResidualMapFill(int32_t run, int32_t w, int32_t c, int32_t d, const CalculatedSignal& calculated);

// The smallest first and the largest last fitted point over the run's pairs
// (velocity) or scans (equilibrium); (INT32_MAX, INT32_MIN) when it has none.
std::array<int32_t, 2> RunPointRange(int32_t run);

// Pairs (velocity) or scans (equilibrium) of a run.
int32_t RunCurveCount(int32_t run);

// The run's plotted wavelength, 1-based (the first when none is chosen).
int32_t PlottedWavelengthOf(int32_t run);

// Tells the fit screen whether run `run` (1-based) is multi-wavelength and
// which wavelengths its columns hold, once the run has been read.
void RunWavelengthsPublish(int32_t run);

}  // namespace brunvel
