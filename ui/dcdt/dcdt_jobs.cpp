// The dc/dt screen's worker functions and the route of the core's progress posts.
#include "ui/dcdt/dcdt_jobs.h"

#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "files/cell_data_file_reader.h"

namespace brunvel {

// Adapts the dc/dt screen's three jobs to the calls that do their work. The read passes the
// reader's position and range on as progress and returns its code together with the run, whereas
// both computations leave their progress and stop arguments unused, since the job gate carries
// these.
DcdtReadResult DcdtReadJobRun(const DcdtReadInput& input, ProgressReporter<DcdtReadProgress>& progress,
                              std::stop_token /*stop*/) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  DcdtReadResult result;
  result.code = CellDataFileLoad(
      input.path, true, true, true, false, tagBits, run, statusBits, nullptr,
      [&progress](int64_t position, int64_t range) {
        progress.report({position, range});
      },
      input.database);
  // Ownership moves from the reader's unique pointer to the shared one; if no run was made, the
  // result holds null.
  result.run = std::move(run);
  return result;
}

DcdtJobResult DcdtJobRun(const DcdtJobInput& input, ProgressReporter<int>& /*progress*/, std::stop_token /*stop*/) {
  return DcdtJobExecute(input);
}

WdaJobResult WdaJobRun(const WdaJobInput& input, ProgressReporter<int>& /*progress*/, std::stop_token /*stop*/) {
  return WdaJobExecute(input);
}

int DcdtProgressOf(int32_t kind, int32_t /*lParam*/) { return kind; }

void InstallDcdtProgressPost() { progressServices().dcdtProgressPost = &JobGate::progress; }

}  // namespace brunvel
