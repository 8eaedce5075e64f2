// The Claverie progress window's texts from the core's counters.
#include "screens/fit/fit_progress_texts.h"

#include <algorithm>
#include <cstdio>

namespace brunvel {

namespace {

// Turns one set of counters into the progress window's strings and bar positions, keeping nothing
// between calls. Numbers are printed through a bounded buffer and cut to 80 characters, and
// positions are scaled to 0..kProgressBarRange. A run, scan count or duration that is not yet
// known (zero) gives a bar at 0 instead of a division by zero.
template <class... Values>
std::string Formatted(const char* format, Values... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return std::string(text).substr(0, 80);
}

// A fraction of the bar's range, held to the range; 0 without a whole.
int BarPosition(double part, double whole) {
  // Written as a negated test so that a NaN whole also gives 0. For a valid whole, 30 of 120 gives
  // 250000.
  if (!(whole > 0.0)) return 0;
  const double position = part / whole * kProgressBarRange;
  return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(kProgressBarRange)));
}

}  // namespace

FitProgressTexts FitProgressTextsMake(const FitProgressCounters& c) {
  FitProgressTexts t;
  t.iteration = Formatted("%d", c.equilibriumFit ? c.equilibriumIteration : c.iteration);
  t.part = Formatted("%d", c.jacobianColumn);
  t.functionEvaluations = Formatted("%d", c.functionEvaluations);
  t.timeIncrement = Formatted("%f", c.timeIncrement);
  t.stepsAtIncrement = Formatted("%d", c.stepsAtIncrement);
  t.species = c.speciesName.empty() ? "---" : c.speciesName;

  // The product is formed in 64 bits because run times the range passes the 32-bit limit from run
  // 2148 on. Run 3 of 8 gives 375000.
  t.bars[0].position = c.runs > 0 ? static_cast<int>(std::clamp(
                                        static_cast<int64_t>(c.run) * kProgressBarRange / c.runs, int64_t{0},
                                        int64_t{kProgressBarRange}))
                                  : 0;
  t.bars[0].text = Formatted("%d of %d", c.run, c.runs);
  // Capping the count here keeps both the text and the bar from passing the run's total: 12 scans
  // done of 10 shows "10 of 10". A negative count is raised to 0 for the bar only.
  const int32_t done = std::min(c.scansDone, c.scansInRun);
  t.bars[1].position = c.scansInRun > 0 ? static_cast<int>(static_cast<int64_t>(std::max(done, 0)) * kProgressBarRange /
                                                            c.scansInRun)
                                        : 0;
  t.bars[1].text = Formatted("%d of %d", done, c.scansInRun);
  t.bars[2].position = BarPosition(c.time, c.runDuration);
  t.bars[2].text = Formatted("%.0f / %.0f", c.time, c.runDuration);
  // Both times are measured from the previous scan. At time 130 between scans at 100 and 200 the
  // text is "30.00 / 100.00" and the bar stands at 300000.
  const double sinceScan = c.time - c.previousScanTime;
  const double betweenScans = c.nextScanTime - c.previousScanTime;
  t.bars[3].position = BarPosition(sinceScan, betweenScans);
  t.bars[3].text = Formatted("%.2f / %.2f", sinceScan, betweenScans);

  t.claverieMode = c.claverieParallel ? "Parallel" : "Serial";
  t.kineticMode = c.kineticParallel ? "Parallel" : "Serial";
  t.processors = Formatted("%d", c.processors);
  t.maxThreads = Formatted("%d", c.maxThreads);
  t.threadsAvailable = Formatted("%d", c.threadsAvailable);
  t.claverieThreads = Formatted("%d", c.claverieThreads);
  t.kineticThreads = Formatted("%d", c.kineticThreads);
  return t;
}

std::array<std::string, 7> ClaverieStepRow(int32_t run, double seconds, int32_t clSteps, int32_t retries,
                                           int32_t retried, int32_t good, int32_t bad) {
  return {Formatted("%d", run),     Formatted("%.1f", seconds), Formatted("%d", clSteps), Formatted("%d", retries),
          Formatted("%d", retried), Formatted("%d", good),      Formatted("%d", bad)};
}

}  // namespace brunvel
