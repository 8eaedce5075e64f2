// The hand-over of simulated runs from the numerical core: a multi-wavelength
// run built scan by scan and stored, and a single-wavelength run whose scan
// files the core has written, read back and stored. The scan files are read
// back through a windowless preprocessor engine, the road of the preprocessor
// screen that the simulation never shows; both runs are stored by
// SimulatedRunFileStore. Called on the simulation thread, one at a time.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/values/simulated_run_records.h"
#include "core/data/services/simulated_run_services.h"
#include "files/cell_data_core_read.h"
#include "files/cell_scan_data.h"
#include "files/file_info.h"
#include "files/file_job_settings.h"

namespace brunvel {

// What a simulated run is read back and stored with: the scan-file set, its
// cell information and the current run.
class SimulatedRunStoreService {
 public:
  // Points the scan-file set at the files from path (scans first to last,
  // when 0 <= first <= last and the range holds at most 9801 scans) and takes
  // the job's default cell information with one speed stage.
  void SimulatedScanSetPrepare(const std::string& path, int32_t first, int32_t last, const CellInfo& defaultCellInfo);
  // Reads the set's scan files as the scans of run (which they replace); 0,
  // or the reader's code of the first file that could not be read.
  int32_t CentDataRead(CellScanData2& run);
  // Stores the current run as the file at path with the job's write settings
  // and experiment database; "", or why it was not stored, naming the file.
  std::string RunFileNameMake(const std::string& path, bool compress, const CellDataWriteSettings& settings,
                              const ExperimentDatabase& database);

  CFileInfo scanSet;
  CellInfo cellInfo;
  CellScanData2* current = nullptr;  // not owned
  bool simulated = false;            // store the run's simulation information
  std::string description;
  std::optional<std::time_t> runTime;
};

// Makes run the service's current cell ready to be stored as a simulated
// run: adjustments and blanks cleared, an equilibrium run's blank settings,
// the first stage, the temperature, the simulation information and the
// solvent values of run 1 as experiment information in the fields of the
// user's experiment database that hold them. Returns the run's CellInfo.
CellInfo& SimulatedCellPrepare(SimulatedRunStoreService& store, CellScanData2& run, double temperature,
                               std::span<const ExperimentFieldText> fields);

// The run a simulation builds scan by scan: the core holds it as its opaque
// SimulatedRunHandle.
struct SimulatedRunHandle final : CellScanData2 {
  using CellScanData2::CellScanData2;
};

// A new run for the core to fill, from the job's default cell information;
// the core keeps the handle until SimulatedRunWrite.
std::unique_ptr<SimulatedRunHandle> SimulatedRunCreate(const SimulatedRunSpec& spec, const CellInfo& defaultCellInfo);

// Appends a scan with one column per wavelength of pointCount points (radii
// from radiusFirst to radiusLast in 0.001 cm, or by radiusStep in 0.0001 cm;
// format 3: the radii given). 0; 1 when no scan can be appended.
int32_t SimulatedScanAdd(SimulatedRunHandle* run, int32_t mwlFormat, const CentrifugeParams& params,
                         int32_t wavelengthCount, const float* wavelengthValues, uint16_t radiusFirst,
                         uint16_t radiusLast, uint16_t radiusStep, int32_t pointCount, const double* radii);

// Sets the signals and deviations of column `column` of scan `scan` (both
// from 1), one per point. 0; 253 no such column, 255 no such scan.
int32_t SimulatedScanValuesSet(SimulatedRunHandle* run, int32_t scan, int32_t column, const double* signalValues,
                               const double* stdDevs);

// Puts species into slot index - 1 (index 1-10; any other does nothing). 0.
int32_t DeconvSpeciesSet(SimulatedRunHandle* run, int32_t index, const DeconvSpecies& species);

// Stores the run with the job's settings and ends its handle. outputName
// empty: a name made from runTime and nameText. "" when stored, else why not,
// in words naming the file.
std::string SimulatedRunWrite(std::unique_ptr<SimulatedRunHandle> run, const std::string& scanFilePath,
                              const std::string& nameText, const std::string& outputName, int64_t runTime,
                              bool compress, const CellDataJobSettings& job);

// Reads the scan files firstScan to lastScan of the set that begins with
// scanFilePath and stores them as the cell data file outputName beside them,
// with the job's settings. "" when stored, else why not (the scan files could
// not be read back, or the cell data file not be written), naming the file.
std::string SimulatedRunStore(const std::string& scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus,
                              double base, const std::string& outputName, double temperature, bool compress,
                              const CellDataJobSettings& job);

// Fills the core's simulated-run table with the hand-over above, working with
// the settings of the job the core is running (RunningJobSettings).
void InstallSimulatedRunServices();

}  // namespace brunvel
