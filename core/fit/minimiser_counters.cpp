// The minimisers' progress counters.
#include "core/fit/minimiser_counters.h"

#include <atomic>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_progress_counters.h"

namespace brunvel {

// Only the fit thread writes the counters; the fit screen's timer reads them
// without ordering, a stale value showing until its next tick.
constexpr auto kRelaxed = std::memory_order_relaxed;

void MinimiserCountersStart() {
  FITPROGRESS::FitIterationCounter.store(0, kRelaxed);
  FITPROGRESS::EQUILITERATIONS.store(0, kRelaxed);
  FITPROGRESS::FUNCEVALS.store(0, kRelaxed);
}

int32_t MinimiserIteration() { return FITPROGRESS::FitIterationCounter.load(kRelaxed); }

void MinimiserIterationSet(int32_t iteration) {
  FITPROGRESS::FitIterationCounter.store(iteration, kRelaxed);
  if (COMMON_UNCLASSIFIED::EQUILIBRIUMFITU.load(kRelaxed) != 0) FITPROGRESS::EQUILITERATIONS.store(iteration, kRelaxed);
}

int32_t MinimiserEvaluations() { return FITPROGRESS::FUNCEVALS.load(kRelaxed); }

void MinimiserEvaluationsAdd(int32_t count) { FITPROGRESS::FUNCEVALS.store(MinimiserEvaluations() + count, kRelaxed); }

}  // namespace brunvel
