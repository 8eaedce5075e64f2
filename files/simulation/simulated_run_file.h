// Storing a simulated run as a cell data file: a run the simulation built
// scan by scan, or one read back from the scan files it wrote. The run is its
// own source of deleted points, and the plot ranges it was given stay.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"

namespace brunvel {

// What the file stores beside the run itself.
struct SimulatedRunFileFacts {
  std::string description;
  std::optional<std::time_t> runTime;  // unset keeps the run's title digits
  bool simulated = false;              // store the run's simulation information
  bool compress = false;
};

// Writes run as the file at path with the job's write settings and
// experiment database; the plot scales and grid types come from the run's
// cell information. "" when stored, else why not, naming the file (the
// writer has also shown it to the user).
std::string SimulatedRunFileStore(CellScanData2& run, const std::string& path, const SimulatedRunFileFacts& facts,
                                  const CellDataWriteSettings& settings, const ExperimentDatabase& database);

}  // namespace brunvel
