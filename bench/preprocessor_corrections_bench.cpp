// The preprocessor's corrections at their largest: the jitter adjustment and
// the integral-fringe matching over 9,801 scans of 1,000 points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "files/cell_scan_data.h"
#include "screens/preprocessor/fringe_matching.h"
#include "screens/preprocessor/jitter_adjust.h"

namespace preprocessor_corrections_bench {
namespace {

using namespace brunvel;

constexpr int kScans = 9801;
constexpr int kPoints = 1000;

// Puts every scan on the same radii, 5.9 to about 6.6, so scans differ only by a constant offset.
CellScanData2 LargeRun() {
  CellScanData2 run{CellInfo{}};
  for (int s = 0; s < kScans; ++s) {
    ScanRecord& scan = run.ScanAppend();
    ScanColumn& column = scan.columns.emplace_back();
    column.points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const float r = 5.9f + 0.0007f * static_cast<float>(i);
      // s % 7 lifts scans by whole steps: index 6 sits 6 up, index 7 drops back to 0, which gives
      // the matching jumps to find.
      column.points.push_back({r, std::sin(6.0f * r) + static_cast<float>(s % 7), 0.0f, 0.0f});
    }
  }
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.numScansTaken = kScans;
  // Both positions lie inside the radii filled above.
  run.cellInfo.xJitterAdjust[0] = 5.95f;
  run.cellInfo.xFringeLocate[0] = 6.3f;
  run.wavelengthsToPlot.assign(1, true);
  return run;
}

void JitterAdjustLarge(benchmark::State& state) {
  CellScanData2 run = LargeRun();
  for (auto _ : state) {
    // Cleared so that one iteration's adjustments don't carry into the next; the clearing is timed
    // too.
    run.AdjustmentsClear();
    benchmark::DoNotOptimize(JitterAdjust(run, 0, 10));
  }
}
BENCHMARK(JitterAdjustLarge)->Unit(benchmark::kMillisecond);

void FringeMatchLarge(benchmark::State& state) {
  CellScanData2 run = LargeRun();
  for (auto _ : state) {
    // Drops the previous pass's shifts, so each iteration matches the same jumps.
    run.FringeShiftsClear();
    benchmark::DoNotOptimize(FringeJumpsMatch(run, 0));
  }
}
BENCHMARK(FringeMatchLarge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace preprocessor_corrections_bench
