// The Quorbin analysis's run reader: run 1's wavelength lists from the cell
// data file itself (no control file names them), then the core's data read.
// The header of a single-wavelength file lists every wavelength of the run it
// was cut from, while its scans hold one column: only the columns the scans
// hold are listed, so that the analysis takes the wavelength the file holds.
#include "screens/analysis/quorbin_run_source.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/quorbin_analyze.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/fit/fit_data_read.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// The wavelengths (0.1 nm) of the columns the file's scans hold, in column
// order; empty when the file cannot be read (the data read then says why).
std::vector<int16_t> HeldWavelengths(const std::string& path) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  if (CellDataFileLoad(path, false, false, false, false, tagBits, run, statusBits, nullptr) != kCellReadOk) return {};
  size_t held = 0;
  for (const ScanRecord& scan : run->scans) held = std::max(held, scan.columns.size());
  std::vector<int16_t> wavelengths;
  for (const auto& [column, wavelength] : run->columnWavelengths) {
    if (column < held) wavelengths.push_back(static_cast<int16_t>(wavelength));
  }
  return wavelengths;
}

}  // namespace

void InstallQuorbinRunSource() {
  QUORBIN::QuorbinRunSource() = [] {
    const std::string field = RUNINFO::CELLDATAFILEPATH(1).trimmed();
    const std::string path = field.substr(0, field.find('\0'));
    const std::vector<int16_t> wavelengths = HeldWavelengths(path);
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
