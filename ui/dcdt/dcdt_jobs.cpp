// The dc/dt and WDA worker functions and the route of the core's progress posts.
#include "ui/dcdt/dcdt_jobs.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QPointer>

#include <mutex>

#include "core/data/services/progress_services.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/wda/wda_driver.h"
#include "files/dcdt_cell_data_source.h"
#include "ui/framework/private_message.h"

namespace brunvel {

namespace {

// The computations give way to the interface: the worker, and the threads
// of any team it starts, run at the lowest priority (best effort).
void LowestPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); }

std::mutex& TargetLock() {
  static std::mutex lock;
  return lock;
}

QPointer<QObject>& Target() {
  static QPointer<QObject> target;
  return target;
}

}  // namespace

DcdtTables::DcdtTables(int32_t wavelengthColumns, int32_t radialGridPoints)
    : pointCounts(static_cast<size_t>(std::max(wavelengthColumns, 1)) * kDcdtScanRows, 0),
      temperatures(kDcdtScanRows, 0.0),
      omegaSqTs(kDcdtScanRows, 0.0),
      rpms(kDcdtScanRows, 0),
      rGrid(static_cast<size_t>(std::max(radialGridPoints, 1)), 0.0) {}

DcdtJobResult DcdtJobRun(const DcdtJobInput& input, ProgressReporter<int>& /*progress*/, std::stop_token /*stop*/) {
  LowestPriority();
  const CellScanDataSource source(*input.run, input.wavelengths);
  DcdtTables& t = *input.tables;
  DcdtJobResult result;
  result.status = dcdt_dcdtCompute(&source, input.doWide, input.flotation, input.nPoints, t.pointCounts.data(),
                                   t.temperatures.data(), t.rpms.data(), t.omegaSqTs.data(), result.omSqTMean,
                                   result.scansUsed, result.secondHalf, result.sedTimeHarmonic, t.rGrid.data(),
                                   result.gridStep, input.ds, input.sStarFactor);
  return result;
}

int WdaJobRun(const WdaJobInput& input, ProgressReporter<int>& /*progress*/, std::stop_token /*stop*/) {
  LowestPriority();
  DCDT_WIDEDISTRIBUTION(input.nWL, input.menisci, input.bases, input.scanNumbers.data());
  return 0;
}

void DcdtProgressTargetSet(QObject* target) {
  const std::lock_guard guard(TargetLock());
  Target() = target;
}

void InstallDcdtProgressPost() {
  progressServices().dcdtProgressPost = [](int32_t kind, int32_t lParam) {
    const std::lock_guard guard(TargetLock());
    if (!Target().isNull()) PostPrivateMessage(Target().data(), kDcdtProgressMessage, kind, lParam);
  };
}

}  // namespace brunvel
