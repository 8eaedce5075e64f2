// The core's tables that the fit screen's plot panes read while a fit runs,
// beside the calculated curves (COMMON_UNCLASSIFIED::PLOTCURVES): the fit
// statistic of each run, its wavelengths and the choice of one wavelength per
// multi-wavelength run. The fit thread writes them and copies them, with the
// curves, into the snapshot the screen draws from at each post; the
// interface reads them itself only while no job runs.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace FITPLOTS {

// Points of a calculated curve: PLOTCURVES(point, series, run) holds the
// curve of the run's plotted scan `series` (both 1-based), with its extremes
// in PLOTYMIN/PLOTYMAX(series, run).
inline constexpr int32_t kCalcPointsPerSlot = 10000;

// The wavelengths of each run's columns (0.1 nm): RUNWAVELENGTHS(column, run),
// both 1-based, RUNWAVELENGTHCOUNT(run) of them.
inline constexpr int32_t kMaxRunWavelengths = 2000;

struct FitPlotTablesRecords {
  // The fit statistic of each run (0-based), NO_VALUE when none.
  std::array<double, brunvel::kMaxRuns> RUNFITSTATISTIC = [] {
    std::array<double, brunvel::kMaxRuns> values{};
    values.fill(NO_VALUE);
    return values;
  }();
  // Per run (0-based): 1 for a multi-wavelength run; the wavelength column the
  // panes show, -1 while none is chosen.
  std::array<std::atomic<int32_t>, brunvel::kMaxRuns> RunIsMultiWavelength{};
  std::array<std::atomic<int32_t>, brunvel::kMaxRuns> PlottedWavelength{};
  // Set while the core recomputes a run's residuals for a newly chosen wavelength.
  std::atomic<int32_t> WavelengthReplotBusy{0};
  brunvel::FixedArray<int32_t, brunvel::Dim1(kMaxRunWavelengths), brunvel::Dim1(brunvel::kMaxRuns)> RUNWAVELENGTHS;
  std::array<std::atomic<int32_t>, brunvel::kMaxRuns> RUNWAVELENGTHCOUNT{};
  // Counts the fills of the residual map (SCANDATA::RESIDPLOT) at the fit's
  // minima, so that a copy of it is taken once per fill; 0 while there is no
  // map to copy (none filled yet, or its arrays freed).
  std::atomic<uint64_t> ResidualMapFills{0};
};
inline constinit FitPlotTablesRecords theFitPlotTablesRecords{};
inline const bool theFitPlotTablesRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitPlotTablesRecords); });
// The module's names, each a field of theFitPlotTablesRecords.
inline auto& RUNFITSTATISTIC = theFitPlotTablesRecords.RUNFITSTATISTIC;
inline auto& RunIsMultiWavelength = theFitPlotTablesRecords.RunIsMultiWavelength;
inline auto& PlottedWavelength = theFitPlotTablesRecords.PlottedWavelength;
inline auto& WavelengthReplotBusy = theFitPlotTablesRecords.WavelengthReplotBusy;
inline auto& RUNWAVELENGTHS = theFitPlotTablesRecords.RUNWAVELENGTHS;
inline auto& RUNWAVELENGTHCOUNT = theFitPlotTablesRecords.RUNWAVELENGTHCOUNT;
inline auto& ResidualMapFills = theFitPlotTablesRecords.ResidualMapFills;

// Recomputes the residuals of run `run` (1-based) for its plotted wavelength;
// installed by the residuals' owner. While a fit runs it only queues the
// request, and the redraw comes later by the usual status post. Installed at
// start-up, so it stays out of the records the fit's start resets.
inline std::function<void(int32_t run)> RESIDUALS_REPLOT;

}  // namespace FITPLOTS
