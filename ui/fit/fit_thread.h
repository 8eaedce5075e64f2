// The fit thread: runs the fit's one input through the fit driver as a worker
// job, at the lowest priority with a large stack and holding the core's job
// gate; logs how the run ended and posts the fit-finished message to the fit
// screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/data/services/job_gate.h"
#include "screens/fit/fit_job_values.h"
#include "ui/framework/worker_job.h"

namespace brunvel {

// What the fit thread reads and writes; shared by the fit screen and the
// thread, which keeps it alive until it ends.
struct FitThreadRecord {
  // 0 menu mode, 1 fit running, 2 driver returned.
  std::atomic<int32_t> mode{0};
  FitJobInput input;    // made by the screen at the start, read by the thread
  FitJobResult result;  // written by the thread before it posts the end
  // The fit's hold of the core's job gate: taken by the screen at the start,
  // handed to the thread, which opens the gate before it reports the end.
  JobGateHold gate;
};

// The driver the fit thread calls; installed by the fit driver's owner. While
// it is empty a run ends at once with status 1 ("Fit error 1"), saying that
// the fit is not available yet.
FitDriver& TheFitDriver();

// The worker procedure: runs the record's input (FitJobRun) into its result,
// logs how the run ended and posts the fit-finished message (wParam 1,
// lParam the equilibrium flag); returns 0.
int FitThreadProc(FitThreadRecord& record);

// The fit's worker job over a share of the record. A stop of the job (also
// destroying it while the fit runs) sets the core's stop word; the worker
// then ends on its own. A driver that leaves by an exception ends the run as
// an error: the user is told, the session log says "Fit error", and the fit
// screen gets the fit-finished message as after any run.
class CFitThread final {
 public:
  static constexpr size_t kStackSize = 250000000;
  explicit CFitThread(std::shared_ptr<FitThreadRecord> record);

  // Starts FitThreadProc on a new worker; false when no thread could be created.
  bool start();
  // True from start() until the worker has ended.
  bool running() const { return job_.running(); }

 private:
  std::shared_ptr<FitThreadRecord> record_;
  WorkerJob<std::shared_ptr<FitThreadRecord>, int, int> job_;
};

// Starts the fit thread; true when it was created. Tests replace it to make
// creation fail.
using FitThreadStarter = std::function<bool(CFitThread&)>;
FitThreadStarter& TheFitThreadStarter();
bool FitThreadStartDefault(CFitThread& thread);

}  // namespace brunvel
