// RUNINFO's clearing at the start of a job.
#include "core/data/records/run_info.h"

namespace RUNINFO {

void RUNINFO_CLEAR() {
  NRUNS = 1;
  for (int32_t run = 1; run <= kMaxRuns; ++run) {
    RUNDESCRIPTION(run).clear();
    RUNDATE(run).clear();
    RUNTIME(run).clear();
  }
}

}  // namespace RUNINFO
