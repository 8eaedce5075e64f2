// The standard velocity problem of the benchmarks: one ideal species on 1,000
// grid points from the meniscus at 6.0 cm to the base at 7.2 cm, 100 scans
// every 36 s to 3,600 s, s = 4.3e-13 s and D = 6e-7 cm²/s at 50,000 rpm, with
// the step settings a fit hands over from the preference defaults (first
// step 0.01 s, change 0.02, fraction limit 1e-6, growth ×1.02). Runs 1..runs
// are alike.
#pragma once

#include <cstdint>

namespace brunvel::bench {

inline constexpr int32_t kStandardPoints = 1000;
inline constexpr int32_t kStandardScans = 100;

void StandardProblemSet(int32_t runs);

// Simulates run `run` from its loading on the calling thread; its steps.
int32_t StandardRunSimulate(int32_t run);

}  // namespace brunvel::bench
