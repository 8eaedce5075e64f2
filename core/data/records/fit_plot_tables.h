// The core's tables that the fit screen's plot panes read while a fit runs:
// the calculated curves with their extremes, and the choice of one wavelength
// per multi-wavelength run. The fit thread writes them; the interface reads
// them without a lock and may show a torn value until the next paint.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/data/records/core_capacities.h"

namespace FITPLOTS {

inline constexpr int32_t kCalcPointsPerSlot = 10000;
// Slot 2 run + series (run and series 0-based) holds the calculated curve of
// the run's plotted scan number series.
inline constexpr int32_t kCalcSlots = 2 * brunvel::kMaxRuns;

inline std::vector<float> CALCCURVES(static_cast<size_t>(kCalcSlots) * kCalcPointsPerSlot);
inline std::array<float, kCalcSlots> CALCCURVEMIN{};
inline std::array<float, kCalcSlots> CALCCURVEMAX{};

// The calculated value of point (0-based) of a slot.
inline float CalcCurveValue(int32_t slot, int32_t point) {
  return CALCCURVES[static_cast<size_t>(slot) * kCalcPointsPerSlot + static_cast<size_t>(point)];
}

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

}  // namespace FITPLOTS
