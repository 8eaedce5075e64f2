// A simulated run written as a cell data file.
#include "files/simulation/simulated_run_file.h"

#include <filesystem>
#include <system_error>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_refusal.h"
#include "files/cell_data_file_writer.h"

namespace brunvel {

// Assembles one write request from the caller's facts, the run's own cell information and the
// job's settings, then hands the run to the cell data writer. The replacement check comes first,
// so a refusal returns its text before the writer is called. Only a successful write is reported
// to SimOutputFileWritten.
std::string SimulatedRunFileStore(CellScanData2& run, const std::string& path, const SimulatedRunFileFacts& facts,
                                  const CellDataWriteSettings& settings, const ExperimentDatabase& database) {
  const CellInfo& info = run.cellInfo;
  CellDataWriteRequest request;
  request.description = facts.description;
  request.runTime = facts.runTime;
  request.plotScaleXmin = info.plotScaleXmin;
  request.plotScaleXmax = info.plotScaleXmax;
  request.plotScaleYmin = info.plotScaleYmin;
  request.plotScaleYmax = info.plotScaleYmax;
  request.xGridType = info.xGridType;
  request.yGridType = info.yGridType;
  request.compress = facts.compress;
  request.simulated = facts.simulated;
  request.settings = settings;
  std::string error;
  // The user's own file is replaced only when the user said so.
  if (!SimOutputReplaceAllowed(path, error)) return error;
  std::error_code looked;
  // Must be asked before the write, since afterwards the path exists either way. symlink_status
  // does not follow links, so a link whose target is gone still counts as an existing file.
  const bool isNew = !std::filesystem::exists(std::filesystem::symlink_status(path, looked));
  if (CellDataFileWrite(request, run, run, path, error, database)) {
    SimOutputFileWritten(path, isNew);
    return {};
  }
  return "The cell data file " + path + " could not be stored: " + error + ".";
}

}  // namespace brunvel
