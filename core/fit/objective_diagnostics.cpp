// Thread diagnostics of the objective: the stack left to the thread, the
// workers' stack size as the OpenMP environment sets it, and the runtime's
// thread counts.
#include "core/fit/objective_diagnostics.h"

#include <omp.h>

#include <cstdlib>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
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

}  // namespace

void ObjectiveThreadsTrace(int32_t run) {
  std::string text = run == 0 ? "Loc A, Th0" : "Loc B, Th" + std::to_string(omp_get_thread_num()) + ": iRun=" +
                                                   std::to_string(run);
  if (run == 0) text += ":";
  text += " Stack avail=" + std::to_string(StackLeft()) + " KMP_Stacksize=" + WorkerStackSize() +
          " nThreads=" + std::to_string(omp_get_num_threads()) + " nMaxThreads=" +
          std::to_string(omp_get_max_threads()) + " nThreadLimit=" + std::to_string(omp_get_thread_limit()) +
          " nProcessors=" + std::to_string(omp_get_num_procs()) + " nThreadsInUse=" +
          std::to_string(omp_get_num_threads());
  brunvel::CoreTrace(text);
  if (FITINFO::GNLOG != 0) {
    text.resize(kLogLineLength, ' ');
    UNITTABLE::UnitWrite(brunvel::kTextLogUnit, text);
  }
}
