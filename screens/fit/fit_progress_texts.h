// The texts and bar positions that the fit screen's 10-second timer gives the
// Claverie progress window from the core's counters, and the row it appends
// for the last run simulated.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brunvel {

inline constexpr int kProgressBarRange = 1000000;

// The core's counters as the timer read them.
struct FitProgressCounters {
  bool equilibriumFit = false;
  int32_t iteration = 0;
  int32_t equilibriumIteration = 0;
  int32_t jacobianColumn = 0;
  int32_t functionEvaluations = 0;
  double timeIncrement = 0.0;
  int32_t stepsAtIncrement = 0;
  std::string speciesName;  // of the current species, empty when it is not 1..NSPECIES
  int32_t run = 0;
  int32_t runs = 0;
  int32_t scansDone = 0;
  int32_t scansInRun = 0;
  double time = 0.0;
  double runDuration = 0.0;
  double previousScanTime = 0.0;
  double nextScanTime = 0.0;
  bool claverieParallel = false;
  bool kineticParallel = false;
  int32_t processors = 0;
  int32_t maxThreads = 0;
  int32_t threadsAvailable = 0;
  int32_t claverieThreads = 0;
  int32_t kineticThreads = 0;
};

struct ProgressBarText {
  int position = 0;  // 0..kProgressBarRange
  std::string text;  // at most 80 characters
};

struct FitProgressTexts {
  std::string iteration, part, functionEvaluations, timeIncrement, stepsAtIncrement, species;
  // "Run", "Scans in run", "Time in run", "Time to scan".
  std::array<ProgressBarText, 4> bars;
  std::string claverieMode, kineticMode;  // "Parallel" or "Serial"
  std::string processors, maxThreads, threadsAvailable, claverieThreads, kineticThreads;
};

FitProgressTexts FitProgressTextsMake(const FitProgressCounters& counters);

// The Claverie list's row for a run simulated: run, seconds ("%.1f"), then
// ClSteps, Retries, Retried, Good and Bad.
std::array<std::string, 7> ClaverieStepRow(int32_t run, double seconds, int32_t clSteps, int32_t retries,
                                           int32_t retried, int32_t good, int32_t bad);

}  // namespace brunvel
