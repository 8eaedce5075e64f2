// The work of the dc/dt screen as worker jobs: reading the cell data file,
// dc/dt of the loaded run and the wide distribution analysis (WDA), each with
// the one input it takes and the one result it gives back
// (screens/dcdt/dcdt_job_values.h). The computations run holding the core's
// job gate, through which the core's progress posts reach their job and the
// job's stop reaches the core's stop word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "screens/dcdt/dcdt_job_values.h"
#include "ui/framework/worker_job.h"

namespace brunvel {

// Messages of the dc/dt screen carried by PrivateMessageEvent.
inline constexpr int kDcdtPlotDragEnd = 0x8103;
inline constexpr int kDcdtPlotClick = 0x8104;

// What the read worker takes: the file and a copy of the experiment database
// that deciphers its experiment information.
struct DcdtReadInput {
  std::string path;
  ExperimentDatabase database;
};

struct DcdtReadResult {
  int32_t code = 0;  // the reader's code
  std::shared_ptr<CellScanData2> run;
};

// Position and range of a read, in units of 1,024 bytes.
using DcdtReadProgress = std::pair<int64_t, int64_t>;

using DcdtReadJob = WorkerJob<DcdtReadInput, DcdtReadProgress, DcdtReadResult>;
// The computations report the core's progress phase (2 dc/dt, 3 WDA) once per
// finished wavelength.
using DcdtJob = WorkerJob<DcdtJobInput, int, DcdtJobResult>;
using WdaJob = WorkerJob<WdaJobInput, int, WdaJobResult>;

// The computations give way to the interface: their workers, and the threads
// of any team they start, run at the lowest priority.
inline constexpr WorkerThreadSettings kComputationThread{.stackBytes = 0, .lowestPriority = true};

DcdtReadResult DcdtReadJobRun(const DcdtReadInput& input, ProgressReporter<DcdtReadProgress>& progress,
                              std::stop_token stop);
// Started with a hold of the job gate: the stop request reaches them as the
// core's stop word, which the computation polls before each wavelength (and
// the WDA before each radial point); their progress is the core's posts.
DcdtJobResult DcdtJobRun(const DcdtJobInput& input, ProgressReporter<int>& progress, std::stop_token stop);
WdaJobResult WdaJobRun(const WdaJobInput& input, ProgressReporter<int>& progress, std::stop_token stop);

// The progress value of a core post to the dc/dt screen: its phase.
int DcdtProgressOf(int32_t kind, int32_t lParam);

// Points the core's dc/dt progress entry at the job gate, which hands each
// post to the computation running. Called once at start-up, while no job runs.
void InstallDcdtProgressPost();

}  // namespace brunvel
