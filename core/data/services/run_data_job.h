// The settings a job's reads of runs and control files use, carried from the
// job's entry point in the core to the files layer's readers.
//
// Each entry point of a job that reaches the run-data or simulated-run
// services (the fit driver FITTER_MAIN, Quorbin's QUORBIN_ANALYZE) takes the
// job as a required argument and binds it while it runs, so a job cannot be
// started without saying which settings its reads use. The core serves one
// job at a time (JobGate), so the binding is the process's: the job's own
// thread and the threads of its parallel regions see the same settings.
#pragma once

#include <memory>
#include <utility>

namespace brunvel {

// The files layer's copy of the preferences and experiment database a job
// started with; the core only carries it.
struct CellDataJobSettings;

class RunDataJob {
 public:
  // A job whose reads are all fakes (core tests) may carry no settings; the
  // files layer's readers refuse to read for such a job.
  explicit RunDataJob(std::shared_ptr<const CellDataJobSettings> settings) : settings_(std::move(settings)) {}

  const CellDataJobSettings* settings() const { return settings_.get(); }

 private:
  std::shared_ptr<const CellDataJobSettings> settings_;
};

// Binds `job` as the running job's until it ends, then the one bound before.
// Made only by the entry points, on the job's working thread.
class RunDataJobBinding {
 public:
  explicit RunDataJobBinding(const RunDataJob& job);
  ~RunDataJobBinding();
  RunDataJobBinding(const RunDataJobBinding&) = delete;
  RunDataJobBinding& operator=(const RunDataJobBinding&) = delete;

 private:
  const RunDataJob* previous_;
};

// The settings of the job the core is running; null while none runs or the
// running one carries none. Any thread.
const CellDataJobSettings* RunningJobSettings();

}  // namespace brunvel
