// The core's cell-data services bound to the files layer.
#include "files/cell_data_core_services.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/services/core_services.h"
#include "files/centrifuge_scan_file.h"
#include "files/simulated_run_handover.h"

namespace brunvel {

std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database) {
  std::vector<ExperimentFieldText> texts;
  const uint32_t n = std::min<uint32_t>(database.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t f = 0; f < n; ++f) {
    const ExperimentField& field = database.experimentFields[f];
    ExperimentFieldText& text = texts.emplace_back();
    text.name = field.name;
    text.kind = field.kind;
    for (int c = 0; c < std::min<int>(field.nChoices, ExperimentField::kMaxChoices); ++c) {
      if (field.code[c] != ExperimentField::kUnusedCode) text.choices.emplace(field.code[c], field.description[c]);
    }
  }
  return texts;
}

void InstallCellDataCoreServices(std::function<std::vector<ExperimentFieldText>()> experimentFields) {
  if (!experimentFields) experimentFields = [] { return ExperimentFieldTexts(theExperimentDatabase); };
  auto current = [fields = std::move(experimentFields)]() { return fields(); };
  CoreServices& services = coreServices();
  services.cellDataFileRead = [current](CELLDATA::CellDataFileReadArgs& args) { CELLDATAFILEREAD(args, current()); };
  services.cellDataFileSummaryRead = CellDataFileSummaryRead_Core;
  services.centrifugeScanFileReadCore = [](const char* path, int32_t scanIndex, int32_t capacity, int32_t& count,
                                           double* radii, double* signalValues, void* params, int32_t& interference) {
    return CentrifugeScanFileReadCore(path, scanIndex, capacity, count, radii, signalValues,
                                      *static_cast<CentrifugeParams*>(params), interference);
  };
  services.simulatedRunCreate = [](const SimulatedRunSpec& spec) -> void* { return SimulatedRunCreate(spec); };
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
  services.simulatedRunWrite = [current](void* run, std::string_view scanFilePath, std::string_view nameText,
                                         std::string_view outputName, int64_t runTime, int32_t compress) {
    return SimulatedRunWrite(static_cast<CellScanData2*>(run), std::string(scanFilePath), std::string(nameText),
                             std::string(outputName), runTime, (compress & 0xFF) != 0, current());
  };
  services.simulatedRunStore = [current](std::string_view scanFilePath, int32_t firstScan, int32_t lastScan,
                                         double meniscus, double base, std::string_view outputName, double temperature,
                                         int32_t compress) {
    return SimulatedRunStore(std::string(scanFilePath), firstScan, lastScan, meniscus, base, std::string(outputName),
                             temperature, compress != 0, current());
  };
}

}  // namespace brunvel
