// The running job's read settings.
#include "core/data/services/run_data_job.h"

#include <atomic>

namespace brunvel {

namespace {

std::atomic<const RunDataJob*> runningJob{nullptr};

}  // namespace

// Only the job's address is kept, so the job must outlive the binding.
RunDataJobBinding::RunDataJobBinding(const RunDataJob& job) : previous_(runningJob.exchange(&job)) {}

// Nested bindings must end in reverse order, or this store puts back a job whose own binding has
// already ended.
RunDataJobBinding::~RunDataJobBinding() { runningJob.store(previous_); }

const CellDataJobSettings* RunningJobSettings() {
  const RunDataJob* job = runningJob.load();
  return job != nullptr ? job->settings() : nullptr;
}

}  // namespace brunvel
