// The Quorbin analysis's run reader: run 1's wavelength lists from the cell
// data file itself (no control file names them), then the core's data read.
#include "screens/analysis/quorbin_run_source.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/analysis/quorbin_analyze.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/fit/fit_data_read.h"
#include "files/cell_data_file_reader.h"

namespace brunvel {

void InstallQuorbinRunSource() {
  QUORBIN::QuorbinRunSource() = [] {
    const std::string field = RUNINFO::CELLDATAFILEPATH(1).trimmed();
    const std::string path = field.substr(0, field.find('\0'));
    const std::vector<int16_t> wavelengths = CellDataFileWavelengthsGet(path);
    const auto count = static_cast<int32_t>(wavelengths.size());
    RUNINFO::WLFITTEMP_FREE(0);
    WLFITTEMP_SET(0, 1, 0, nullptr);
    WLFITTEMP_SET(1, 0, count, wavelengths.data());
    RUNINFO::WAVELENGTHFLAGS.deallocate();
    RUNINFO::WAVELENGTHFLAGS.allocate(std::max(count, 1), 1);
    RUNINFO::NWAVELENGTHFLAGS = count;
    RUNINFO::NWAVELENGTHS(1) = count;
    RUNINFO::NWL(1) = count;
    std::array<int32_t, 4> status{};
    FITDATA::FITDATA_READ(0, 0, 5, status);
    if (status[0] == 0) return std::string();
    return "The cell data file " + path + " could not be read (status " + std::to_string(status[0]) + ", code " +
           std::to_string(status[3]) + ").";
  };
}

}  // namespace brunvel
