// The core's tables that the fit screen's plot panes read while a fit runs,
// beside the calculated curves (COMMON_UNCLASSIFIED::PLOTCURVES): the fit
// statistic of each run, its wavelengths and the choice of one wavelength per
// multi-wavelength run. The fit thread writes them; the interface reads them
// without a lock and may show a torn value until the next paint.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace FITPLOTS {

// Points of a calculated curve: PLOTCURVES(point, series, run) holds the
// curve of the run's plotted scan `series` (both 1-based), with its extremes
// in PLOTYMIN/PLOTYMAX(series, run).
inline constexpr int32_t kCalcPointsPerSlot = 10000;

// The fit statistic of each run (0-based), NO_VALUE when none.
inline std::array<double, brunvel::kMaxRuns> RUNFITSTATISTIC = [] {
  std::array<double, brunvel::kMaxRuns> values{};
  values.fill(NO_VALUE);
  return values;
}();

// Per run (0-based): 1 for a multi-wavelength run; the wavelength column the
// panes show, -1 while none is chosen.
inline std::array<std::atomic<int32_t>, brunvel::kMaxRuns> RunIsMultiWavelength{};
inline std::array<std::atomic<int32_t>, brunvel::kMaxRuns> PlottedWavelength{};
// Set while the core recomputes a run's residuals for a newly chosen wavelength.
inline std::atomic<int32_t> WavelengthReplotBusy{0};

// The wavelengths of each run's columns (0.1 nm): RUNWAVELENGTHS(column, run),
// both 1-based, RUNWAVELENGTHCOUNT(run) of them.
inline constexpr int32_t kMaxRunWavelengths = 2000;
inline brunvel::FixedArray<int32_t, brunvel::Dim1(kMaxRunWavelengths), brunvel::Dim1(brunvel::kMaxRuns)> RUNWAVELENGTHS;
inline std::array<std::atomic<int32_t>, brunvel::kMaxRuns> RUNWAVELENGTHCOUNT{};

// Recomputes the residuals of run `run` (1-based) for its plotted wavelength;
// installed by the residuals' owner. While a fit runs it only queues the
// request, and the redraw comes later by the usual status post.
inline std::function<void(int32_t run)> RESIDUALS_REPLOT;

}  // namespace FITPLOTS
