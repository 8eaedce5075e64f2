// The fit's counters that the fit screen's 10-second timer reads without a
// lock while the fit thread writes them: the minimisers' iteration, Jacobian
// column and function-evaluation counts, the thread counts, and the
// step record of the last run simulated, which the timer takes once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "core/data/services/record_families.h"

namespace FITPROGRESS {

struct FitProgressCountersRecords {
  std::atomic<int32_t> FitIterationCounter{0};    // iterations of the current fit
  std::atomic<int32_t> EQUILITERATIONS{0};        // iterations of an equilibrium fit
  std::atomic<int32_t> JACOBIANCOLUMN{0};         // parameter column being differenced ("Part")
  std::atomic<int32_t> FUNCEVALS{0};              // function evaluations
  std::atomic<int32_t> PROCESSORS{0};             // processors, as the fit driver found them
  std::atomic<int32_t> MAXTHREADS{0};             // maximum threads, as the fit driver found them
  std::atomic<int32_t> THREADSAVAILABLE{0};       // threads available (shown on both rows)
  // Threads of the objective's loop over runs, in which the Claverie simulation
  // runs; the kinetic integrator's are KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT.
  std::atomic<int32_t> CLAVERIETHREADS{0};
};
inline constinit FitProgressCountersRecords theFitProgressCountersRecords{};
inline const bool theFitProgressCountersRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitProgressCountersRecords); });
// The module's names, each a field of theFitProgressCountersRecords.
inline auto& FitIterationCounter = theFitProgressCountersRecords.FitIterationCounter;
inline auto& EQUILITERATIONS = theFitProgressCountersRecords.EQUILITERATIONS;
inline auto& JACOBIANCOLUMN = theFitProgressCountersRecords.JACOBIANCOLUMN;
inline auto& FUNCEVALS = theFitProgressCountersRecords.FUNCEVALS;
inline auto& PROCESSORS = theFitProgressCountersRecords.PROCESSORS;
inline auto& MAXTHREADS = theFitProgressCountersRecords.MAXTHREADS;
inline auto& THREADSAVAILABLE = theFitProgressCountersRecords.THREADSAVAILABLE;
inline auto& CLAVERIETHREADS = theFitProgressCountersRecords.CLAVERIETHREADS;

// How the last run simulated went; run 0 is no record.
struct ClaverieStepRecord {
  int32_t run = 0;
  double seconds = 0.0;
  int32_t clSteps = 0;
  int32_t retries = 0;
  int32_t retried = 0;
  int32_t good = 0;
  int32_t bad = 0;
};

namespace detail {
inline std::mutex stepMutex;
inline ClaverieStepRecord stepRecord;
}  // namespace detail

// Kept by the run simulation when a run is done.
inline void ClaverieStepRecordSet(const ClaverieStepRecord& record) {
  std::lock_guard lock(detail::stepMutex);
  detail::stepRecord = record;
}

// The record when its run is above 0; its run becomes 0.
inline std::optional<ClaverieStepRecord> ClaverieStepRecordTake() {
  std::lock_guard lock(detail::stepMutex);
  if (detail::stepRecord.run <= 0) return std::nullopt;
  const ClaverieStepRecord record = detail::stepRecord;
  detail::stepRecord.run = 0;
  return record;
}

}  // namespace FITPROGRESS
