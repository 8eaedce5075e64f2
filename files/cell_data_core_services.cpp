// The core's cell-data services bound to the files layer.
#include "files/cell_data_core_services.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "core/data/services/core_services.h"
#include "files/centrifuge_scan_file.h"
#include "files/simulated_run_handover.h"

namespace brunvel {

namespace {

// The settings of the current job; a service call keeps the copy it started with.
struct JobSlot {
  std::mutex mutex;
  std::shared_ptr<const CellDataJobSettings> settings = std::make_shared<const CellDataJobSettings>();
};

JobSlot& Slot() {
  static JobSlot slot;
  return slot;
}

std::shared_ptr<const CellDataJobSettings> CurrentJob() {
  const std::lock_guard<std::mutex> lock(Slot().mutex);
  return Slot().settings;
}

}  // namespace

void CellDataJobSettingsSet(CellDataJobSettings settings) {
  auto shared = std::make_shared<const CellDataJobSettings>(std::move(settings));
  const std::lock_guard<std::mutex> lock(Slot().mutex);
  Slot().settings = std::move(shared);
}

void InstallCellDataCoreServices() {
  CoreServices& services = coreServices();
  services.cellDataFileRead = [](CELLDATA::CellDataFileReadArgs& args) { CELLDATAFILEREAD(args, *CurrentJob()); };
  services.cellDataFileSummaryRead = CellDataFileSummaryRead_Core;
  services.centrifugeScanFileReadCore = [](const char* path, int32_t scanIndex, int32_t capacity, int32_t& count,
                                           double* radii, double* signalValues, void* params, int32_t& interference) {
    return CentrifugeScanFileReadCore(path, scanIndex, capacity, count, radii, signalValues,
                                      *static_cast<CentrifugeParams*>(params), interference,
                                      CurrentJob()->read.defaultCellInfo);
  };
  services.simulatedRunCreate = [](const SimulatedRunSpec& spec) -> void* {
    return SimulatedRunCreate(spec, CurrentJob()->read.defaultCellInfo);
  };
  services.simulatedScanAdd = [](void* run, int32_t mwlFormat, const void* params, int32_t wavelengthCount,
                                 const float* wavelengthValues, uint16_t radiusFirst, uint16_t radiusLast,
                                 uint16_t radiusStep, int32_t pointCount, const double* radii) {
    CentrifugeParams copy;
    std::memcpy(&copy, params, sizeof copy);
    return SimulatedScanAdd(static_cast<CellScanData2*>(run), mwlFormat, copy, wavelengthCount, wavelengthValues,
                            radiusFirst, radiusLast, radiusStep, pointCount, radii);
  };
  services.simulatedScanValuesSet = [](void* run, int32_t scan, int32_t column, const double* signalValues,
                                       const double* stdDevs) {
    return SimulatedScanValuesSet(static_cast<CellScanData2*>(run), scan, column, signalValues, stdDevs);
  };
  services.deconvSpeciesSet = [](void* run, int32_t index, const void* species) {
    DeconvSpecies copy;
    std::memcpy(&copy, species, sizeof copy);
    return DeconvSpeciesSet(static_cast<CellScanData2*>(run), index, copy);
  };
  services.simulatedRunWrite = [](void* run, std::string_view scanFilePath, std::string_view nameText,
                                  std::string_view outputName, int64_t runTime, int32_t compress) {
    return SimulatedRunWrite(static_cast<CellScanData2*>(run), std::string(scanFilePath), std::string(nameText),
                             std::string(outputName), runTime, (compress & 0xFF) != 0, *CurrentJob());
  };
  services.simulatedRunStore = [](std::string_view scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus,
                                  double base, std::string_view outputName, double temperature, int32_t compress) {
    return SimulatedRunStore(std::string(scanFilePath), firstScan, lastScan, meniscus, base, std::string(outputName),
                             temperature, compress != 0, *CurrentJob());
  };
}

}  // namespace brunvel
