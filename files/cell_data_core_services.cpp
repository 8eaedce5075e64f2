// The core's run-data table bound to the readers of the files layer.
#include "files/cell_data_core_services.h"

#include <algorithm>
#include <memory>

#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/run_data_services.h"
#include "files/centrifuge_scan_file.h"
#include "files/control/control_file_read_core.h"
#include "files/control/extinction_coeff_file.h"

namespace brunvel {

// Fills the run-data table with functions that forward the core's requests to the file readers.
// The job's settings are looked up at each call, not when the table is filled, so installing needs
// no running job, but the cell data, scan and control reads do. Without one, each refuses in its
// own way: a status, a count of 0 with -1, or a message with code 4. The summary and spectrum
// reads use no settings.
void InstallRunDataServices() {
  RunDataServices& services = runDataServices();
  services.cellDataFileRead = [](CELLDATA::CellDataFileReadArgs& args) {
    const CellDataJobSettings* job = RunningJobSettings();
    if (job == nullptr) {
      args.status = CELLDATA::kFetchNoReader;
      return;
    }
    CELLDATAFILEREAD(args, *job);
  };
  services.cellDataFileSummaryRead = CellDataFileSummaryRead_Core;
  services.centrifugeScanFileRead = [](const char* path, int32_t scanIndex, int32_t capacity, int32_t& count,
                                       double* radii, double* signalValues, CentrifugeParams& params,
                                       int32_t& interferenceCount) {
    const CellDataJobSettings* job = RunningJobSettings();
    if (job == nullptr) {
      count = 0;
      return -1;
    }
    return CentrifugeScanFileReadCore(path, scanIndex, capacity, count, radii, signalValues, params, interferenceCount,
                                      job->read.defaultCellInfo);
  };
  services.controlFileReadCore = [](const std::string& path, bool kineticCalculator, std::string& message) {
    const CellDataJobSettings* job = RunningJobSettings();
    if (job == nullptr || job->preferences == nullptr) {
      message = "No settings were handed to this job, so " + path + " was not read.";
      return 4;
    }
    return ControlFileRead_Core(path, kineticCalculator, message, *job->preferences);
  };
  services.spectrumFileRead = [](const std::string& path, int32_t& count, std::span<KEYEDVALUE> table,
                                 int32_t& lowest) {
    auto entries = std::make_unique<ExtCoeffTable>();
    // Only the entries both tables have are copied, in and out again. Copying in first lets
    // entries the reader leaves alone come back with the caller's values. The two types hold their
    // members in opposite order, hence VALUE before KEY here and the coefficient before the key on
    // the way back.
    const size_t n = std::min(table.size(), entries->size());
    for (size_t i = 0; i < n; ++i) (*entries)[i] = {table[i].VALUE, table[i].KEY};
    const int32_t code = ExtCoeffFileRead(path, count, *entries, lowest);
    for (size_t i = 0; i < n; ++i) table[i] = {(*entries)[i].coefficient, (*entries)[i].wavelengthKey};
    return code;
  };
}

}  // namespace brunvel
