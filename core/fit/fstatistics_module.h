// Module state of the F-statistics search that the F calculator shares with
// the fit thread: the calculator's presets and the chosen target formula.
#pragma once

#include <atomic>
#include <cstdint>

namespace FSTATISTICSMODULE {

// Presets of the F calculator, stored by the report section of each fit: the
// fit's number of data points, its number of fitted parameters and the first
// positive confidence level of its parameters (0 when there is none).
inline std::atomic<int32_t> calcNPoints{0};
inline std::atomic<int32_t> calcNParams{0};
inline std::atomic<double> calcConfLevel{0.0};

// The target formula (0..5) and the typed target F of formula 5. Written by
// the calculator on the interface thread while the search may read them on the
// fit thread, so each target reads them once.
inline std::atomic<int32_t> fFormula{0};
inline std::atomic<double> fUserValue{0.0};

}  // namespace FSTATISTICSMODULE
