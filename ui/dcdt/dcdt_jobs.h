// The two computations of the dc/dt screen as worker jobs: dc/dt of the
// loaded run and the wide distribution analysis (WDA), with the snapshot each
// takes and what each hands back, and the target of the core's progress posts.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/wda/wda_kernels.h"
#include "files/cell_scan_data.h"
#include "ui/framework/worker_job.h"

namespace brunvel {

// Messages of the dc/dt screen carried by PrivateMessageEvent.
inline constexpr int kDcdtPlotDragEnd = 0x8103;
inline constexpr int kDcdtPlotClick = 0x8104;
inline constexpr int kDcdtProgressMessage = 0x8129;

// The tables dcdt_dcdtCompute fills, on the heap and sized by the run.
struct DcdtTables {
  DcdtTables(int32_t wavelengthColumns, int32_t radialGridPoints);
  std::vector<int32_t> pointCounts;  // kDcdtScanRows rows per wavelength column
  std::vector<double> temperatures, omegaSqTs;
  std::vector<int32_t> rpms;
  std::vector<double> rGrid;
};

// What the dc/dt worker reads: the run (unchanged while it works), its
// wavelength mask and the analysis settings.
struct DcdtJobInput {
  std::shared_ptr<const CellScanData2> run;
  std::vector<bool> wavelengths;
  int32_t doWide = 0;
  int32_t flotation = 0;
  int32_t nPoints = 0;     // radial grid points
  double ds = 0;           // s* grid spacing, 0: automatic
  double sStarFactor = 1;  // s* to corrected s
  std::shared_ptr<DcdtTables> tables;
};

struct DcdtJobResult {
  int32_t status = 0;
  double omSqTMean = 0;
  int32_t scansUsed = 0;
  int32_t secondHalf = 0;
  double sedTimeHarmonic = 0;  // s
  double gridStep = 0;
};

// What the WDA worker reads besides the core words the screen has set.
struct WdaJobInput {
  int32_t nWL = 1;
  WDA_ANALYSIS::RadiusOfSpeed menisci;
  WDA_ANALYSIS::RadiusOfSpeed bases;
  std::vector<int16_t> scanNumbers;
};

using DcdtJob = WorkerJob<DcdtJobInput, int, DcdtJobResult>;
using WdaJob = WorkerJob<WdaJobInput, int, int>;

DcdtJobResult DcdtJobRun(const DcdtJobInput& input, ProgressReporter<int>& progress, std::stop_token stop);
int WdaJobRun(const WdaJobInput& input, ProgressReporter<int>& progress, std::stop_token stop);

// The window that receives the core's progress posts (message 0x8129 with
// the phase as wParam); null for none. Set by the open screen on the
// interface thread; read under a lock by the posting workers.
void DcdtProgressTargetSet(QObject* target);

// Points the core's dc/dt progress entry at the target above. Called once at
// start-up, while no job runs.
void InstallDcdtProgressPost();

}  // namespace brunvel
