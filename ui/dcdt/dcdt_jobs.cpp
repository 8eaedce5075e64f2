// The dc/dt screen's worker functions and the route of the core's progress posts.
#include "ui/dcdt/dcdt_jobs.h"

#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/wda/wda_driver.h"
#include "files/cell_data_file_reader.h"
#include "files/dcdt_cell_data_source.h"

namespace brunvel {

DcdtTables::DcdtTables(int32_t wavelengthColumns, int32_t radialGridPoints)
    : pointCounts(static_cast<size_t>(std::max(wavelengthColumns, 1)) * kDcdtScanRows, 0),
      temperatures(kDcdtScanRows, 0.0),
      omegaSqTs(kDcdtScanRows, 0.0),
      rpms(kDcdtScanRows, 0),
      rGrid(static_cast<size_t>(std::max(radialGridPoints, 1)), 0.0) {}

DcdtReadResult DcdtReadJobRun(const DcdtReadInput& input, ProgressReporter<DcdtReadProgress>& progress,
                              std::stop_token /*stop*/) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  DcdtReadResult result;
  result.code = CellDataFileLoad(
      input.path, true, true, true, false, tagBits, run, statusBits, nullptr,
      [&progress](int64_t position, int64_t range) { progress.report({position, range}); }, input.database);
  result.run = std::move(run);
  return result;
}

DcdtJobResult DcdtJobRun(const DcdtJobInput& input, ProgressReporter<int>& /*progress*/, std::stop_token /*stop*/) {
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
  DCDT_WIDEDISTRIBUTION(input.nWL, input.menisci, input.bases, input.scanNumbers.data());
  return 0;
}

int DcdtProgressOf(int32_t kind, int32_t /*lParam*/) { return kind; }

void InstallDcdtProgressPost() { progressServices().dcdtProgressPost = &JobGate::progress; }

}  // namespace brunvel
