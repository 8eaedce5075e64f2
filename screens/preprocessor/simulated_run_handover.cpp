// Simulated runs handed over by the core and stored as cell data files.
#include "screens/preprocessor/simulated_run_handover.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/text/blank_trim.h"
#include "files/cell_data_core_services.h"
#include "files/centrifuge_scan_file.h"
#include "files/experiment_database.h"
#include "files/simulated_file_name.h"
#include "files/simulation/simulated_run_file.h"
#include "files/simulation_info_section.h"
#include "screens/preprocessor/preprocessor_engine.h"

namespace brunvel {

namespace {

// Copies text into a fixed field, at most size - 1 characters and a zero.
template <size_t N>
void FieldSet(char (&field)[N], std::string_view text) {
  // The whole field is zeroed first, so no old bytes remain behind a shorter text. Copying at most
  // N - 1 characters keeps the last byte zero: a 25-byte field takes 24 characters.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Without a zero in the block, find returns its end and the view covers the whole block, so fixed
// blocks filled to the last byte are read without running past them.
std::string_view UpToZero(std::span<const char> text) {
  return std::string_view(text.data(), static_cast<size_t>(std::find(text.begin(), text.end(), '\0') - text.begin()));
}

// The output name beside the scan files unless it names its own folder.
std::string OutputPath(const std::string& folder, const std::string& name) {
  // Either kind of slash counts as a folder of its own. "out.abr" with folder "runs" becomes
  // "runs/out.abr", while "x/out.abr" stays as it is.
  if (name.find_first_of("/\\") != std::string::npos || folder.empty()) return name;
  return folder + "/" + name;
}

std::string NoSettingsRefusal(std::string_view outputName) {
  return "No settings were handed to this job, so " + std::string(outputName) + " was not stored.";
}

}  // namespace

void SimulatedRunStoreService::SimulatedScanSetPrepare(const std::string& path, int32_t first, int32_t last,
                                                       const CellInfo& defaultCellInfo) {
  cellInfo.scan0Number = static_cast<int16_t>(first);
  cellInfo.cellNum = 1;
  scanSet.Clear();
  scanSet.TypeSet(kSourceCentNormal);
  scanSet.PathSet(path);
  // A range of more than 9801 scans would not fit a run.
  if (first >= 0 && first <= last && last - first < kMaxScans) scanSet.ScanRangeSet(first, last);
  // Replaces the whole record, so the single-stage values below must be set after it.
  cellInfo = defaultCellInfo;
  cellInfo.nSpeeds = 1;
  cellInfo.scanAtSpeed[0] = 0;
  cellInfo.developerValues[0] = 1.0f;
}

// The run's old scans go first, so they are lost even when the read fails. SimulatedScanSetPrepare
// must have run before, since both the scan range and the cell information come from the service.
int32_t SimulatedRunStoreService::CentDataRead(CellScanData2& run) {
  run.scans.clear();
  if (scanSet.firstScan < 0 || scanSet.lastScan < scanSet.firstScan) return kScanFileNotFound;
  PreprocessorSettings settings;
  // The engine reads with the service's cell information, which already holds the single speed
  // stage, and not with the job's untouched defaults.
  settings.job.read.defaultCellInfo = cellInfo;
  PreprocessorEngine engine(std::move(settings));
  const int32_t code = engine.CentDataRead(run, 0, scanSet, {});
  if (code != kScanFileRead) return code;
  // The engine ends with this call, so its description and run time are kept here for
  // RunFileNameMake. After a failed read the service keeps its earlier values.
  description = engine.description;
  runTime = engine.runTime;
  return kScanFileRead;
}

// Expects SimulatedCellPrepare to have set the current run, and description, runTime and simulated
// to hold their final values, because the facts are put together here.
std::string SimulatedRunStoreService::RunFileNameMake(const std::string& path, bool compress,
                                                      const CellDataWriteSettings& settings,
                                                      const ExperimentDatabase& database) {
  if (current == nullptr) return "The simulated run for " + path + " was not built; nothing was stored.";
  const SimulatedRunFileFacts facts{description, runTime, simulated, compress};
  return SimulatedRunFileStore(*current, path, facts, settings, database);
}

// The scans must be in the run before this call: speed and grid size come from scan 0, and the end
// of the stage from numScansTaken. The service keeps only a plain pointer to run, so run must
// outlive the storing.
CellInfo& SimulatedCellPrepare(SimulatedRunStoreService& store, CellScanData2& run, double temperature,
                               std::span<const ExperimentFieldText> fields) {
  store.current = &run;
  run.AdjustmentsClear();
  run.FringeShiftsClear();
  // Cleared before the equilibrium branch, which puts its one data scan into the fresh record.
  run.blankInfo = BlankInfo{};
  CellInfo& info = run.cellInfo;
  if (FITINFO::EQUILIBRIUMFIT != 0) {
    info.flags |= kCellEquilibrium;
    run.blankInfo.nDataScans = 1;
    // Bit 0 stands for the first scan, the only data scan counted above.
    run.blankInfo.dataScansToAverage[0] |= 1u;
  } else {
    // The complement is computed as an int, so it is cast back to the width of the flag byte.
    info.flags &= static_cast<uint8_t>(~kCellEquilibrium);
  }
  // A run without scans keeps the speed it came with.
  if (run.ScanCount() > 0) info.speedForScans[0] = run.scans[0].params.speedRpm;
  // The single stage begins at scan 0 and this entry closes it: 50 scans give the bounds 0 and 50.
  // The scan count must therefore be right before the call, which is why SimulatedRunWrite sets it
  // first.
  info.scanAtSpeed[1] = info.numScansTaken;
  info.tempDegC = static_cast<float>(temperature);
  info.xGridType = info.yGridType = 0;

  // Length 0 means the run carries no simulation information, so leftovers are emptied before the
  // fields below are filled. SimulatedRunCreate sets the length, so the record and texts it took
  // from the core survive this step.
  if (info.simInfoLength == 0) {
    run.simInfo = SimInfoRecord{};
    run.simControlFilePath.clear();
    run.simModelName.clear();
  }
  run.simInfo.temperatureDegC = temperature;
  run.simInfo.nRadii = CLAVERIEINFO::NRADII;
  run.simInfo.nGrid = run.ScanCount() > 0 ? run.scans[0].params.nPoints : 0;
  // Set only after the test above, which would otherwise never find a length of 0.
  info.simInfoLength = SimInfoRecord::kBytes;

  // The solvent of run 1 and the run's conditions as experiment information.
  std::vector<int32_t> kinds;
  // The kinds of the user's database fields go along with each value below, as they decide which
  // values find a field.
  for (const ExperimentFieldText& field : fields) kinds.push_back(field.kind);
  run.ExperimentInfoReset();
  run.ExperimentFieldSet(kFieldKindDensity, 1, RUNINFO::DENSITY(1), false, kinds);
  run.ExperimentFieldSet(kFieldKindViscosityRatio, 1, RUNINFO::VISCOSITYRATIO(1), false, kinds);
  run.ExperimentFieldSet(kFieldKindCompressibility, 1, RUNINFO::RUNCOMPRESSIBILITY(1), false, kinds);
  run.ExperimentFieldSet(kFieldKindPartialSpecificVolume, 1, RUNINFO::RUNPSV(1), false, kinds);
  run.ExperimentFieldSet(kFieldKindPH, 1, RUNINFO::RUNPH(1), false, kinds);
  run.ExperimentFieldSet(kFieldKindTemperature, 1, temperature, false, kinds);
  run.ExperimentFieldSet(kFieldKindFlotation, 3, 0.0, info.flotation != 0, kinds);
  // The flag is raised only when at least one value was really entered.
  if (run.experimentalInfo.n > 0) info.flags |= kCellExperimentInfo;

  info.showScansPlotted = 1;
  FieldSet(info.scanFilePath, store.scanSet.ScanFileName(0).substr(0, sizeof info.scanFilePath - 1));
  return info;
}

// Sets up everything known before the first scan: cell, wavelengths, simulation information and
// species. Scans follow through SimulatedScanAdd, their signals through SimulatedScanValuesSet.
std::unique_ptr<SimulatedRunHandle> SimulatedRunCreate(const SimulatedRunSpec& spec, const CellInfo& defaultCellInfo) {
  // Only the low byte carries the format: 0x0103 is read as 3.
  const uint8_t format = static_cast<uint8_t>(spec.mwlFormat & 0xFF);
  CellInfo info = defaultCellInfo;
  info.nSpeeds = 1;
  info.speedForScans[0] = static_cast<int32_t>(spec.speed);
  info.numScansTaken = spec.scanCount;
  info.xMeniscus[0] = static_cast<float>(spec.meniscus);
  info.xCellBase[0] = static_cast<float>(spec.base);
  // The fit range keeps clear of both ends of the cell: a meniscus of 6.0 and a base of 7.2 give
  // 6.05 to 7.1.
  info.xFitRange0 = static_cast<float>(spec.meniscus + 0.05);
  info.xFitRange1 = static_cast<float>(spec.base - 0.1);
  info.flags |= kCellMultiWavelength;
  // The plot reaches 5 percent beyond each end: 6.0 and 7.2 give 5.7 to 7.56.
  info.plotScaleXmin = static_cast<float>(spec.meniscus * 0.95);
  info.plotScaleXmax = static_cast<float>(spec.base * 1.05);
  // SimulatedScanValuesSet widens this empty range as signals arrive, so the y scale always
  // includes 0.
  info.plotScaleYmin = info.plotScaleYmax = 0.0f;
  info.xGridType = info.yGridType = 1;
  info.dataType = format == 1 || format == 2 || format == 4 ? 'I' : 'R';

  auto run = std::make_unique<SimulatedRunHandle>(info);
  run->MwlFormatSet(format);
  run->WavelengthsSetFromVector(std::vector<uint16_t>(spec.wavelengths.begin(), spec.wavelengths.end()));
  run->wavelengthsToFit.assign(spec.wavelengths.size(), false);
  // The selection may be shorter than the wavelength list; wavelengths without an entry stay
  // unselected, and surplus entries are ignored.
  for (size_t i = 0; i < spec.wavelengths.size() && i < spec.wavelengthSelected.size(); ++i)
    run->wavelengthsToFit[i] = spec.wavelengthSelected[i] != 0;
  run->wavelengthsToPlot = run->wavelengthsToFit;

  // Marks the simulation information as present, so that SimulatedCellPrepare does not empty it
  // when the run is written.
  run->cellInfo.simInfoLength = SimInfoRecord::kBytes;
  SimInfoRecordFromImage(spec.simInfo, run->simInfo);  // a short block leaves the record zero
  run->simControlFilePath = std::string(UpToZero(spec.simText1));
  run->simModelName = std::string(UpToZero(spec.simText2));

  // Species whose extinction coefficients the simulation derives get their
  // slot later (DeconvSpeciesSet); the count covers every species slot.
  const int32_t species = std::clamp(spec.speciesCount, 0, CellScanData2::kMaxDeconvSpecies);
  for (int32_t i = 0; i < species; ++i) {
    // Both blocks are rows of fixed-width texts, 25 characters per name and 261 per path. Species
    // index 2 begins at 50 in the names and at 522 in the paths.
    const size_t name = static_cast<size_t>(i) * 25, path = static_cast<size_t>(i) * 261;
    // A block too short for this species ends the filling; the slots after it stay unfilled but
    // still count in nDeconvSpecies.
    if (name + 25 > spec.speciesNames.size() || path + 261 > spec.speciesExtCoeffPaths.size()) break;
    if (static_cast<size_t>(i) < spec.deriveFlags.size() && spec.deriveFlags[static_cast<size_t>(i)] != 0) continue;
    DeconvSpecies& slot = run->deconvSpecies[i];
    // Trimmed before it is cut, so leading blanks do not use up any of the 24 characters.
    const std::string_view speciesName = WhitespaceTrimmed(UpToZero(spec.speciesNames.subspan(name, 25))).substr(0, 24);
    FieldSet(slot.name, speciesName);
    FieldSet(slot.extCoeffPath, UpToZero(spec.speciesExtCoeffPaths.subspan(path, 261)).substr(0, 260));
    FieldSet(slot.outputFileName, std::string(speciesName) + "Out.abr");
    slot.concUnit = 99;
  }
  run->nDeconvSpecies = species;
  return run;
}

// The scan gets radii only; SimulatedScanValuesSet brings the signals later. A missing run or a
// full one is refused before anything is appended, so a return of 1 leaves the run unchanged.
int32_t SimulatedScanAdd(SimulatedRunHandle* run, int32_t mwlFormat, const CentrifugeParams& params,
                         int32_t wavelengthCount, const float* wavelengthValues, uint16_t radiusFirst,
                         uint16_t radiusLast, uint16_t radiusStep, int32_t pointCount, const double* radii) {
  if (run == nullptr || run->ScanCount() >= kMaxScans) return 1;
  ScanRecord& scan = run->ScanAppend();
  scan.params = params;
  // This format brings its own radii and also gives its wavelength values another meaning, as the
  // column loop shows.
  const bool ownRadii = mwlFormat == kMwlRunIdFiles;
  std::vector<float> grid;
  if (!ownRadii) {
    scan.radiusFirst = radiusFirst;
    scan.radiusLast = radiusLast;
    scan.radiusStep = radiusStep;
    RadiiCompute(pointCount, radiusFirst, radiusLast, radiusStep, grid);  // empty for a count outside 1-10,000
  } else if (radii != nullptr && pointCount >= 1 && pointCount <= CellScanData2::kMaxPoints) {
    // A null pointer or a count out of range leaves the grid empty; the scan is still added, with
    // columns that hold no points.
    grid.assign(radii, radii + pointCount);
  }
  // One set of points serves as the pattern for each column, so the columns of a scan share the
  // same radii.
  std::vector<ScanPoint> points(grid.size());
  for (size_t k = 0; k < grid.size(); ++k) points[k].radius = grid[k];
  float offset = 0.0f;
  for (int32_t j = 0; j < wavelengthCount; ++j) {
    const float value = wavelengthValues != nullptr ? wavelengthValues[j] : 0.0f;
    // With its own radii a scan gives steps between columns, and a column's offset is the sum of
    // the steps before it: values 2, 3, 4 give offsets 0, 2, 5. Otherwise each value is the offset
    // itself.
    const float timeOffset = ownRadii ? offset : value;
    offset += value;
    scan.ColumnAdd(j, points, static_cast<int>(points.size()), {j, timeOffset});
  }
  // Replaces the count that came with params, so it agrees with the points really stored.
  scan.params.nPoints = static_cast<int16_t>(points.size());
  return 0;
}

// Both arrays must hold one value for each point the column got in SimulatedScanAdd, since no
// length comes with them. The scan is checked before the column, so 255 is returned when both are
// wrong.
int32_t SimulatedScanValuesSet(SimulatedRunHandle* run, int32_t scan, int32_t column, const double* signalValues,
                               const double* stdDevs) {
  if (run == nullptr || scan < 1 || scan > run->ScanCount()) return 255;
  auto& columns = run->scans[static_cast<size_t>(scan - 1)].columns;
  if (column < 1 || column > static_cast<int32_t>(columns.size())) return 253;
  CellInfo& info = run->cellInfo;
  for (ScanPoint& point : columns[static_cast<size_t>(column - 1)].points) {
    // The point's place in its column is also its index in the two arrays.
    const size_t k = static_cast<size_t>(&point - columns[static_cast<size_t>(column - 1)].points.data());
    point.signal = static_cast<float>(signalValues[k]);
    point.stdDev = static_cast<float>(stdDevs[k]);
    // The range only grows: setting a column again with smaller signals does not narrow it.
    info.plotScaleYmin = std::min(info.plotScaleYmin, point.signal);
    info.plotScaleYmax = std::max(info.plotScaleYmax, point.signal);
  }
  return 0;
}

// Fills the slots SimulatedRunCreate passed over, in any order. The count only rises: index 4
// lifts a count of 2 to 4, and index 1 then leaves it at 4.
int32_t DeconvSpeciesSet(SimulatedRunHandle* run, int32_t index, const DeconvSpecies& species) {
  if (run == nullptr || index < 1 || index > CellScanData2::kMaxDeconvSpecies) return 0;
  run->deconvSpecies[index - 1] = species;
  run->nDeconvSpecies = std::max(run->nDeconvSpecies, index);
  return 0;
}

// Owns the run, so it is freed on every way out, stored or not. No scan files are read: the scans
// are already in the handle, and scanFilePath serves for the folder and the scan file name.
std::string SimulatedRunWrite(std::unique_ptr<SimulatedRunHandle> run, const std::string& scanFilePath,
                              const std::string& nameText, const std::string& outputName, int64_t runTime,
                              bool compress, const CellDataJobSettings& job) {
  if (run == nullptr) return "The simulated run was not built; no cell data file was stored.";
  SimulatedRunStoreService store;
  store.SimulatedScanSetPrepare(scanFilePath, 1, 1, job.read.defaultCellInfo);
  // The run counts the scans the simulation gave it, not the scans the
  // control file planned: an equilibrium simulation gives its one profile.
  run->cellInfo.numScansTaken = static_cast<int16_t>(run->ScanCount());
  // Taken from the simulation record first, because SimulatedCellPrepare writes the temperature it
  // is given back into that record.
  const double temperature = run->cellInfo.simInfoLength != 0 ? run->simInfo.temperatureDegC : 0.0;
  SimulatedCellPrepare(store, *run, temperature, job.experimentFields);
  // The scans first plotted, chosen as the preprocessor chooses them.
  PreprocessorEngine(PreprocessorSettings{}).PlotScanBitsInit(run->cellInfo, false);
  // No read fills these in here as CentDataRead does for SimulatedRunStore, so description and run
  // time are set by hand.
  store.description = "Multi-wavelength simulation";
  store.runTime = static_cast<std::time_t>(runTime);
  const std::string name = outputName.empty() ? SimulatedFileNameMake(runTime, nameText) : outputName;
  const std::string path = OutputPath(store.scanSet.directory, name);
  // Needs the final path, so it comes after the name is settled, and before the run is stored.
  run->DeconvolutionTextSet(path);
  store.simulated = true;
  return store.RunFileNameMake(path, compress, job.write, job.experimentDatabase);
}

// The order matters: the scan set is pointed at the files, the scans are read, the cell is
// prepared from them, and only then is the run stored. Description and run time come from the
// read.
std::string SimulatedRunStore(const std::string& scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus,
                              double base, const std::string& outputName, double temperature, bool compress,
                              const CellDataJobSettings& job) {
  SimulatedRunStoreService store;
  store.SimulatedScanSetPrepare(scanFilePath, firstScan, lastScan, job.read.defaultCellInfo);
  // Starts from the prepared cell information, so the run already has its single speed stage.
  CellScanData2 run(store.cellInfo);
  const int32_t read = store.CentDataRead(run);
  if (read != kScanFileRead)
    return "The simulated scan files from " + scanFilePath + " could not be read back (reader code " +
           std::to_string(read) + "); no cell data file was stored.";
  // The first scan's speed is known once the files are read.
  SimulatedCellPrepare(store, run, temperature, job.experimentFields);
  CellInfo& info = run.cellInfo;
  // The simulation's own meniscus and base go in last, over whatever the defaults or the read left
  // there. The fit margins are those of SimulatedRunCreate.
  info.xMeniscus[0] = static_cast<float>(meniscus);
  info.xCellBase[0] = static_cast<float>(base);
  info.xFitRange0 = static_cast<float>(meniscus + 0.05);
  info.xFitRange1 = static_cast<float>(base - 0.1);
  store.simulated = true;
  return store.RunFileNameMake(OutputPath(store.scanSet.directory, outputName), compress, job.write,
                               job.experimentDatabase);
}

void InstallSimulatedRunServices() {
  SimulatedRunServices& services = simulatedRunServices();
  // A simulation's stores use the settings of the job the core is running;
  // without them nothing is made or stored.
  services.create = [](const SimulatedRunSpec& spec) -> SimulatedRunHandle* {
    const CellDataJobSettings* job = RunningJobSettings();
    // The core receives a plain pointer and with it the ownership; write or discard takes it back.
    // Null tells it that no run was made.
    return job != nullptr ? SimulatedRunCreate(spec, job->read.defaultCellInfo).release() : nullptr;
  };
  services.scanAdd = SimulatedScanAdd;
  services.scanValuesSet = SimulatedScanValuesSet;
  services.deconvSpeciesSet = DeconvSpeciesSet;
  services.write = [](SimulatedRunHandle* run, std::string_view scanFilePath, std::string_view nameText,
                      std::string_view outputName, int64_t runTime, int32_t compress) {
    // Ownership is taken before the settings are looked up, so a refused run is freed as well and
    // the core must not use the handle again.
    std::unique_ptr<SimulatedRunHandle> owned(run);
    const CellDataJobSettings* job = RunningJobSettings();
    if (job == nullptr) return NoSettingsRefusal(outputName);
    // Only the low byte of compress counts here: 0x100 means no compression.
    return SimulatedRunWrite(std::move(owned), std::string(scanFilePath), std::string(nameText),
                             std::string(outputName), runTime, (compress & 0xFF) != 0, *job);
  };
  // Ends a run that is not to be written; a null handle does nothing.
  services.discard = [](SimulatedRunHandle* run) { std::unique_ptr<SimulatedRunHandle> released(run); };
  services.store = [](std::string_view scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus, double base,
                      std::string_view outputName, double temperature, int32_t compress) {
    const CellDataJobSettings* job = RunningJobSettings();
    if (job == nullptr) return NoSettingsRefusal(outputName);
    return SimulatedRunStore(std::string(scanFilePath), firstScan, lastScan, meniscus, base, std::string(outputName),
                             temperature, compress != 0, *job);
  };
}

}  // namespace brunvel
