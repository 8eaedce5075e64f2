// Thread diagnostics of the objective: the stack left to the thread, the
// workers' stack size as the OpenMP environment sets it, and the runtime's
// thread counts.
#include "core/fit/objective_diagnostics.h"

#include <omp.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/setup/fit_log.h"

namespace {

constexpr size_t kLogLineLength = 199;

int64_t StackLeft() {
  const auto& query = brunvel::logServices().stackSpaceAvailable;
  return query ? query() : 0;
}

// The workers' stack size as OMP_STACKSIZE gives it; the runtime's own
// default when it is not set.
std::string WorkerStackSize() {
  const char* setting = std::getenv("OMP_STACKSIZE");
  return setting != nullptr && *setting != '\0' ? setting : "default";
}

// The processors the process may use, as the runtime counts them (a system
// call each time): read on the fit thread before the loop over runs and
// shown again by every run of that evaluation.
std::atomic<int32_t> processors{0};

}  // namespace

void ObjectiveThreadsTrace(int32_t run) {
  using brunvel::FortranWrite;
  if (run == 0 || processors.load(std::memory_order_relaxed) == 0)
    processors.store(omp_get_num_procs(), std::memory_order_relaxed);
  const bool traced = brunvel::CoreTraceOn();
  if (!traced && FITINFO::GNLOG == 0) return;  // the text would go nowhere
  std::string text = run == 0 ? FortranWrite("('Loc A, Th0: Stack avail=',I0)", StackLeft())
                              : FortranWrite("('Loc B, Th',I0,': iRun=',I0,' Stack avail=',I0)", omp_get_thread_num(),
                                             run, StackLeft());
  text += FortranWrite(
      "(' KMP_Stacksize=',A,' nThreads=',I0,' nMaxThreads=',I0,' nThreadLimit=',I0,' nProcessors=',I0,"
      "' nThreadsInUse=',I0)",
      WorkerStackSize(), omp_get_num_threads(), omp_get_max_threads(), omp_get_thread_limit(),
      processors.load(std::memory_order_relaxed),
      omp_get_num_threads());
  if (traced) brunvel::CoreTrace(text);
  if (FITINFO::GNLOG != 0) {
    text.resize(kLogLineLength, ' ');
    UNITTABLE::UnitWrite(brunvel::kTextLogUnit, text);
  }
}
