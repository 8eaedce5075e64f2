// The hand-over steps of the data sets and of simulations: capacity checks,
// the simulated run's schedule, settings and output name, the molecular
// parameters, everything per data set and the addendum tables.
#include <algorithm>
#include <array>
#include <cfloat>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <fmt/format.h>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/sim_info_record.h"
#include "core/claverie/writers/simulated_replace_consents.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_data_file_reader.h"
#include "files/control/control_handover.h"
#include "files/numeric_table_text.h"
#include "files/read_diagnostics.h"
#include "files/simulated_file_name.h"

namespace brunvel::handover {

namespace {

// The model's code for a species' value derived as the sum over its reaction.
constexpr int kStoichiometricSum = 1;

bool SpeciesIsComponent(const ModelRecord& model, int species) {
  for (int c = 0; c < std::clamp(model.componentCount, 0, static_cast<int32_t>(model.componentSpecies.size())); ++c)
    if (model.componentSpecies[static_cast<size_t>(c)] == species) return true;
  return false;
}

// Texts copied with their NUL into a 260-character field.
constexpr size_t kPathCapacity = 259;
// Scans a scans-to-fit bit set can hold.
constexpr int32_t kScanBits = kScanBitWords * 32;

bool EndsWithNoCase(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// The candidates chosen by the bits of a data set's wavelengths to fit.
std::vector<int16_t> WavelengthsSelected(const ControlBitSet& bits, const std::vector<int16_t>& candidates) {
  std::vector<int16_t> chosen;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (bits.Test(static_cast<int>(i))) chosen.push_back(candidates[i]);
  return chosen;
}

std::vector<int16_t> ExtCoeffCandidates(const ControlFileRecord& c, const ControlHandOverContext& context) {
  const std::vector<uint16_t> whole =
      SimulatedWavelengths(context.extCoeffWavelengths ? context.extCoeffWavelengths(c) : std::vector<int32_t>{});
  return std::vector<int16_t>(whole.begin(), whole.end());
}

// The wavelengths a simulation computes and names in its files (0.1 nm). A
// single-wavelength run has one, 278 nm, in every file it writes: the
// extinction-coefficient wavelengths and the choice among them belong to
// multi-wavelength runs.
std::vector<int16_t> SimulatedWavelengthsChosen(const ControlFileRecord& c, const ControlHandOverContext& context) {
  const SimSettings& sim = c.simSettings;
  if (!sim.multiWavelength || sim.mwlScanFormat == 0)
    return {static_cast<int16_t>(SIMULATEDOUTPUT::kSingleWavelengthDefaultTenths)};
  return WavelengthsSelected(c.wavelengthsToFit[0], ExtCoeffCandidates(c, context));
}

std::string CellDataFilePath(const ControlFileRecord& c, int dataSet) {
  return c.cellFile[static_cast<size_t>(dataSet)].ScanFilePath(0);
}

// The time stamp of the simulated run, which its generated name carries: data
// set 1's, else (a simulation has no data file of its own) the time its
// control file was last stored, which the prototype fitting file written
// just after it sees too, else the present.
int64_t SimulatedRunTime(const ControlFileRecord& c, const std::string& controlFilePath) {
  if (c.cellFile[0].lastWriteTime != 0) return c.cellFile[0].lastWriteTime;
  struct stat info{};
  if (!controlFilePath.empty() && stat(controlFilePath.c_str(), &info) == 0) return static_cast<int64_t>(info.st_mtime);
  return static_cast<int64_t>(std::time(nullptr));
}

// The place of the simulated cell data file; a generated name carries runTime.
SimulatedCellFilePlace SimulatedCellFilePlaceAt(const ControlFileRecord& c, const std::string& controlFilePath,
                                                int64_t runTime) {
  SimulatedCellFilePlace place;
  std::string path = c.simulationAbrPath;
  const size_t cut = path.find_last_of("/\\");
  std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const size_t controlCut = controlFilePath.find_last_of("/\\");
  const std::string controlDir = controlCut == std::string::npos ? std::string() : controlFilePath.substr(0, controlCut + 1);
  if (!path.empty() && path.front() != '/') {
    // A relative path lies in the control file's folder.
    directory = controlDir + directory;
    path = controlDir + path;
  }
  if (directory.empty()) directory = c.cellFile[0].directory + "/";
  place.fileName = name;
  if (!name.empty()) {
    if (!EndsWithNoCase(path, ".abr")) path += ".abr";
  } else {
    std::string stem = controlFilePath.substr(controlCut == std::string::npos ? 0 : controlCut + 1);
    if (EndsWithNoCase(stem, ".abc")) stem.resize(stem.size() - 4);
    place.fileName = SimulatedFileNameMake(runTime, stem);
  }
  place.directory = directory;
  place.testedPath = path;
  return place;
}

// The directory and file name of the simulated cell data file and, for a
// simulation, the run's time stamp: the same one, so that the name and the
// run agree even when the present is taken and the second turns over.
void SimulatedFileNameSet(const ControlFileRecord& c, const ControlHandOverContext& context) {
  const int64_t runTime = SimulatedRunTime(c, context.controlFilePath);
  const SimulatedCellFilePlace place = SimulatedCellFilePlaceAt(c, context.controlFilePath, runTime);
  if (c.simulation) FITINFO::SIMULATIONTIME = runTime;
  std::error_code error;
  // A file the user has already agreed to replace is not announced again.
  if (!place.testedPath.empty() && std::filesystem::exists(place.testedPath, error) && context.simulationAbrExists != 2 &&
      !SimOutputReplaceAgreed(place.testedPath))
    CoreMessageShow(PromptIcon::Warning, fmt::format("The specified output file {} already exists", place.testedPath));
  FixedFieldSet(FITINFO::SIMULATIONABRDIR, place.directory);
  FixedFieldSet(FITINFO::SIMABRNAME, place.fileName);
}

void BitSetCopy(const ControlBitSet& bits, int32_t run, bool clearAll) {
  for (int w = 1; w <= kScanBitWords; ++w) {
    const size_t i = static_cast<size_t>(w - 1);
    if (i < bits.words.size()) DATAXFERCONTROL::XF_SCANSTOFIT(w, run) = static_cast<int32_t>(bits.words[i]);
    else if (clearAll) DATAXFERCONTROL::XF_SCANSTOFIT(w, run) = 0;
  }
}

// Step 6 of a data set: synthetic boundary, scans to fit, meniscus, base, y offset.
void FittedRunValuesSet(const ControlFileRecord& c, int L) {
  using namespace DATAXFERCONTROL;
  const size_t d = static_cast<size_t>(L - 1);
  const int32_t n = c.syntheticBoundary[d];
  RUNINFO::SBSCAN(L) = n;
  RUNINFO::SYNBNDYINITPATH(L).clear();
  if (n >= 0) {
    RUNINFO::SBSTART(L) = -1;
    RUNINFO::SBSCAN(L) = n + 1;
    for (int w = 1; w <= kScanBitWords; ++w) XF_SBSCANSTOFIT(w, L) = 0;
    if (n < kScanBits) XF_SBSCANSTOFIT(n / 32 + 1, L) = static_cast<int32_t>(1u << (n % 32));
  } else if (n == -3 || n == -2) {
    RUNINFO::SBSTART(L) = -1;
    FixedFieldSetWithEnd(RUNINFO::SYNBNDYINITPATH(L), c.syntheticBoundaryInit[d]);
  } else {
    RUNINFO::SBSTART(L) = 0;
  }
  BitSetCopy(c.scansToFit[d], L, true);
  XF_MENISCUSFITTABLE(L) = c.meniscusGiven[d];
  XF_BASEFITTABLE(L) = c.baseGiven[d];
  XF_MENISCUS_FIT(L) = !c.meniscusHeld[d];
  XF_MENISCUS_LOG(L) = c.meniscusLog[d];
  XF_BASE_FIT(L) = !c.baseHeld[d];
  XF_BASE_LOG(L) = c.baseLog[d];
  XF_MENISCUS(L) = c.meniscus[d];
  XF_BASE(L) = c.base[d];
  XF_MENISCUSLO(L) = c.meniscusLo[d];
  XF_MENISCUSHI(L) = c.meniscusHi[d];
  XF_BASELO(L) = c.baseLo[d];
  XF_BASEHI(L) = c.baseHi[d];
  XF_MENISCUSFSTATCONFLEVEL(L) = c.meniscusFStatConfLev[d];
  XF_BASEFSTATCONFLEVEL(L) = c.baseFStatConfLev[d];
  XF_YOFFSET(L) = c.yOffset[d];
  XF_YOFFSETLO(L) = c.yOffsetLo[d];
  XF_YOFFSETHI(L) = c.yOffsetHi[d];
  XF_YOFFSETFSTATCONFLEVEL(L) = c.yOffsetFStatConfLev[d];
  XF_YOFFSET_FIT(L) = !c.yOffsetHeld[d];
  XF_YOFFSET_LOG(L) = c.yOffsetLog[d];
}

// Step 7 of a data set: synthetic-boundary fractions and loading concentrations.
void ComponentValuesSet(const ControlFileRecord& c, int L, int32_t components) {
  using namespace DATAXFERCONTROL;
  const size_t d = static_cast<size_t>(L - 1);
  const size_t f = SynBndyFracSource(c, d);
  for (int m = 1; m <= components; ++m) {
    const size_t k = static_cast<size_t>(m - 1);
    const bool concentrationFile = c.syntheticBoundary[d] == -3;
    RUNINFO::SYNBNDYFRAC(m, L) = concentrationFile ? 0.0 : c.synBndyFrac[f][k];
    RUNINFO::SYNBNDYFRACLO(m, L) = concentrationFile ? 0.0 : c.synBndyFracLo[f][k];
    RUNINFO::SYNBNDYFRACHI(m, L) = concentrationFile ? 0.0 : c.synBndyFracHi[f][k];
    RUNINFO::SYNBNDYFRACFSTATCL(m, L) = concentrationFile ? 0.0 : c.synBndyFracFStatCL[f][k];
    RUNINFO::SYNBNDYFRAC_FIT(m, L) = !concentrationFile && m > 1 && !c.synBndyFracHeld[f][k];
    XF_LOADCONC(L, m) = c.loadConc[d][k];
    XF_LOADCONCLO(L, m) = c.loadConcLo[d][k];
    XF_LOADCONCHI(L, m) = c.loadConcHi[d][k];
    XF_LOADCONCFSTATCONFLEVEL(L, m) = c.loadConcFStatConfLev[d][k];
    XF_LOADCONC_FIT(L, m) = !c.loadConcHeld[d][k];
    XF_LOADCONC_LOG(L, m) = c.loadConcLog[d][k];
    XF_LOADCONCCALCTYPE(L, m) = c.loadConcType[d][k];
    XF_LOADCONCUNITS(L, m) = c.loadConcUnits[d][k];
  }
}

void CellWeightSet(const WeightSpec& from, RUNINFO::CELLWEIGHTTYPE& to) {
  to.type = from.weightingChoice;
  to.stdDev = from.stdDevUser;
  to.useError = from.weightUseError ? 1 : 0;
  std::fill(std::begin(to.stdDevFile), std::end(to.stdDevFile), '\0');
  if (from.stdDevPath.size() < sizeof to.stdDevFile)
    std::copy(from.stdDevPath.begin(), from.stdDevPath.end(), to.stdDevFile);
}

}  // namespace

SimulatedCellFilePlace SimulatedCellFilePlaceGet(const ControlFileRecord& c, const std::string& controlFilePath) {
  return SimulatedCellFilePlaceAt(c, controlFilePath, SimulatedRunTime(c, controlFilePath));
}

void CapacityCheck(const ControlData& screen, const ControlHandOverContext& context, HandOverStatus& status) {
  const ControlFileRecord& c = screen.record();
  const ModelRecord& model = screen.currentModel();
  const auto refuse = [&](std::string what) { status.Set(5, "The control data exceed the core's capacity: " + what); };
  if (c.numDataSets < 0 || c.numDataSets > kMaxRuns)
    return refuse(fmt::format("{} data sets (at most {}).", c.numDataSets, kMaxRuns));
  if (model.speciesCount + model.selfAssociationCount > kMaxSpecies)
    return refuse(fmt::format("{} species and self-associations (at most {} columns).",
                              model.speciesCount + model.selfAssociationCount, kMaxSpecies));
  const auto pathCheck = [&](const std::string& path) {
    if (path.size() > kPathCapacity && status.code == 0)
      refuse(fmt::format("the path {} is longer than {} characters.", path, kPathCapacity));
  };
  const size_t separator = context.controlFilePath.find_last_of("/\\");
  if (separator != std::string::npos) pathCheck(context.controlFilePath.substr(0, separator));
  if (context.developerMode)
    for (const std::string& path : c.developerPaths) pathCheck(path);
  for (int d = 0; d < c.numDataSets && !context.kineticCalculator; ++d) {
    const size_t i = static_cast<size_t>(d);
    pathCheck(CellDataFilePath(c, d));
    if (c.syntheticBoundary[i] == -2 || c.syntheticBoundary[i] == -3) pathCheck(c.syntheticBoundaryInit[i]);
    if (c.scansToFit[i].bitCount > kScanBits && status.code == 0)
      refuse(fmt::format("data set {} selects scans beyond {}.", d + 1, kScanBits));
    if ((c.nSpacings[i] < 0 || c.nSpacings[i] > kGridRegions) && status.code == 0)
      refuse(fmt::format("data set {} has {} grid regions (at most {}).", d + 1, c.nSpacings[i], kGridRegions));
  }
  if (c.simulation && !context.kineticCalculator && (c.syntheticBoundary[0] == -2 || c.syntheticBoundary[0] == -3))
    pathCheck(c.syntheticBoundaryInit[0]);
}

void SimOutputHeaderSet(const ControlData& screen, const ControlHandOverContext& context) {
  const ControlFileRecord& c = screen.record();
  const SimSettings& sim = c.simSettings;
  SimInfoRecord& header = SIMOUTPUTHEADER;
  header.fixedPartLength = SimInfoRecord::kBytes;
  header.nRadii = c.ptsMenToBase;
  header.nGrid = sim.nOutputGridPts;
  header.BrunvelVersion = kSimInfoProgramVersion;
  header.temperatureDegC = sim.temperature;
  // The clamp every simulated output writer applies (and the stored
  // simulation information records).
  SIMULATEDOUTPUT::SIGNALLIMITLO = sim.signalLimit0 == NO_VALUE ? -DBL_MAX : sim.signalLimit0;
  SIMULATEDOUTPUT::SIGNALLIMITHI = sim.signalLimit1 == NO_VALUE ? DBL_MAX : sim.signalLimit1;
  header.scanFormat = static_cast<int8_t>(sim.mwlScanFormat);
  header.dataLength = static_cast<int8_t>(sim.dataLength);
  header.dataType = static_cast<int8_t>(sim.dataType);
  header.zero = 0;
  // The two reference-intensity keys share these 4 bytes in the control data already.
  std::memcpy(&header.referenceIntensity, &sim.iRefFloat, sizeof header.referenceIntensity);

  std::vector<RUNINFO::RUNRECORDTYPE> records;
  for (const SimScheduleEntry& e : c.simSettings.schedule)
    records.push_back({static_cast<int32_t>(e.values[0]), static_cast<int32_t>(e.values[1]),
                       static_cast<float>(e.values[2]), static_cast<float>(e.values[3])});
  if (records.empty()) {
    const std::vector<int16_t> chosen = SimulatedWavelengthsChosen(c, context);
    for (size_t i = 0; i < chosen.size(); ++i) records.push_back({static_cast<int32_t>(i), chosen[i], 0.0f, 0.0f});
  }
  RUNRECORDS_SET(1, static_cast<int32_t>(records.size()), 1, records.data());
}

void SimulationSettingsSet(const ControlData& screen, const ControlHandOverContext& context) {
  using namespace DATAXFERCONTROL;
  const ControlFileRecord& c = screen.record();
  const SimSettings& sim = c.simSettings;
  if (c.simulation) {
    RUNINFO::ISMULTIWL(1) = sim.multiWavelength ? static_cast<int8_t>(sim.mwlScanFormat) : 0;
    RUNINFO::DENSITY(1) = sim.density;
    RUNINFO::VISCOSITYRATIO(1) = sim.viscRatio;
    RUNINFO::RUNPSV(1) = sim.psv;
    RUNINFO::RUNCOMPRESSIBILITY(1) = sim.compressibility;
    COMMON_SPECIES::COMPRESSIBILITYUSED = sim.compressibility > 0.0 ? -1 : 0;
    RUNINFO::RUNPH(1) = sim.pH;
    const int32_t n = c.syntheticBoundary[0];
    RUNINFO::SBSCAN(1) = n;
    RUNINFO::SBSTART(1) = n == -3 || n == -2 ? -1 : 0;
    if (n == -3 || n == -2) FixedFieldSetWithEnd(RUNINFO::SYNBNDYINITPATH(1), c.syntheticBoundaryInit[0]);
    RUNINFO::SBPERCELL = -1;
  } else {
    // A fit takes each run's multi-wavelength format from its cell data file.
    for (int r = 1; r <= kMaxRuns; ++r) RUNINFO::ISMULTIWL(r) = 0;
  }
  FITINFO::SIMULATIONWRITESABR = c.simulationWritesAbr;
  FITINFO::SIMULATIONWRITESSCANS = c.simulationWritesScans;
  SimulatedFileNameSet(c, context);
  FITINFO::SIMULATIONABRCOMPRESSED = sim.abrCompressed;
  FITINFO::SIMULATIONWRITESCONTROL = c.simulationWritesControl;
  XF_OPTICS = sim.optics;
  XF_TOTALSCANS = sim.totalScans;
  XF_TIME0 = sim.time0;
  XF_TIMEINTERVAL = sim.timeInterval;
  XF_MENISCUSSIM = sim.meniscus;
  XF_BASESIM = sim.base;
  XF_SPEED = sim.speed;
  XF_NOUTPUTGRIDPTS = sim.nOutputGridPts;
  XF_OUTPUTGRIDERROR = sim.outputGridError;
  XF_NOISESTDDEV = sim.noiseStdDev;
  XF_TEMPERATURE = sim.temperature;
  XF_CONTROLFILECOPY = c.controlFileCopy;
}

void MolecularParametersSet(const ControlData& screen) {
  using namespace DATAXFERCONTROL;
  const ControlFileRecord& c = screen.record();
  const int32_t nParams = MODELINFO::MODEL.PARPERSPECIES;
  const int32_t nSpecies = MODELINFO::MODEL.NSPECIES;
  for (int j = 0; j < nParams; ++j) {
    const size_t jj = static_cast<size_t>(j);
    for (int s = 0; s < nSpecies; ++s) {
      const size_t ss = static_cast<size_t>(s);
      if (j == c.extCoeffPar && !c.simulation) {
        for (int d = 0; d < c.numDataSets; ++d) {
          const size_t dd = static_cast<size_t>(d);
          XF_MOLPAR(j + 1, s + 1, d + 1) = c.molParCell[ss][dd];
          XF_MOLPARLO(j + 1, s + 1, d + 1) = c.molParCellLo[ss][dd];
          XF_MOLPARHI(j + 1, s + 1, d + 1) = c.molParCellHi[ss][dd];
          XF_MOLPARFSTATCONFLEVEL(j + 1, s + 1, d + 1) = c.molParCellFStatConfLev[ss][dd];
          XF_MOLPAR_FIT(j + 1, s + 1, d + 1) = !c.molParCellHeld[ss][dd];
          XF_MOLPAR_LOG(j + 1, s + 1, d + 1) = c.molParCellLog[ss][dd];
        }
        continue;
      }
      XF_MOLPAR(j + 1, s + 1, 1) = c.molPar[jj][ss];
      XF_MOLPARLO(j + 1, s + 1, 1) = c.molParLo[jj][ss];
      XF_MOLPARHI(j + 1, s + 1, 1) = c.molParHi[jj][ss];
      XF_MOLPARFSTATCONFLEVEL(j + 1, s + 1, 1) = c.molParFStatConfLev[jj][ss];
      XF_MOLPAR_FIT(j + 1, s + 1, 1) = !c.molParHeld[jj][ss];
      XF_MOLPAR_LOG(j + 1, s + 1, 1) = c.molParLog[jj][ss];
    }
  }
}

void KineticCalculatorMolarMassesSet(const ControlData& screen, const ModelParamTable& table) {
  using namespace DATAXFERCONTROL;
  const ModelRecord& model = screen.currentModel();
  const int nSpecies = std::clamp(MODELINFO::MODEL.NSPECIES, 0, kControlSpecies);
  const int nParams = std::clamp(std::min(MODELINFO::MODEL.PARPERSPECIES, table.paramCount), 0, kControlParams);
  for (int j = 0; j < nParams; ++j) {
    const size_t jj = static_cast<size_t>(j);
    if (table.types[jj] != 4) continue;
    // A mass left empty that the model does not calculate is the model's
    // value, except for a species that reactions form from components (a
    // dimer, a complex): a reaction conserves mass, so its mass is the sum
    // over its reaction, as the model would calculate it. The model's value
    // there (one default for every species) would make the grams drift.
    std::array<double, kControlSpecies> mass{};
    std::array<int, kControlSpecies> code{};
    for (int s = 0; s < nSpecies; ++s) {
      const size_t ss = static_cast<size_t>(s);
      mass[ss] = XF_MOLPAR(j + 1, s + 1, 1);
      code[ss] = table.calcType[jj][ss];
      if (mass[ss] != NO_VALUE || code[ss] != 0) continue;
      if (SpeciesIsComponent(model, s))
        mass[ss] = table.defaultValue[jj][ss];
      else
        code[ss] = kStoichiometricSum;
    }
    // A derived mass may rest on another derived one: repeat while any is found.
    const auto massOf = [&](int k) { return k >= 0 && k < nSpecies ? mass[static_cast<size_t>(k)] : NO_VALUE; };
    for (bool found = true; found;) {
      found = false;
      for (int s = 0; s < nSpecies; ++s) {
        const size_t ss = static_cast<size_t>(s);
        if (mass[ss] != NO_VALUE || code[ss] == 0) continue;
        mass[ss] = DerivedSpeciesValue(model, s, code[ss], massOf, massOf);
        found = found || mass[ss] != NO_VALUE;
      }
    }
    for (int s = 0; s < nSpecies; ++s) {
      const size_t ss = static_cast<size_t>(s);
      const bool summedHere = table.calcType[jj][ss] == 0 && code[ss] == kStoichiometricSum;
      if (summedHere && !(mass[ss] > 0.0)) mass[ss] = table.defaultValue[jj][ss];
      XF_MOLPAR(j + 1, s + 1, 1) = mass[ss];
    }
  }
}

void DataSetsSet(const ControlData& screen, const ControlHandOverContext& context) {
  using namespace DATAXFERCONTROL;
  const ControlFileRecord& c = screen.record();
  const int32_t nSpecies = MODELINFO::MODEL.NSPECIES;
  const auto fileWavelengths = context.cellFileWavelengths ? context.cellFileWavelengths : CellDataFileWavelengthsGet;
  // A file that many data sets name is read once: a large one is not read
  // again for each, and a missing one is told once; files that fail alike
  // (several missing) are told in one box that names them.
  std::map<std::string, std::vector<int16_t>, std::less<>> wavelengthsByFile;
  const ReadMessagesByFile together;
  const auto wavelengthsOf = [&](const std::string& path) -> const std::vector<int16_t>& {
    auto found = wavelengthsByFile.find(path);
    if (found == wavelengthsByFile.end()) found = wavelengthsByFile.emplace(path, fileWavelengths(path)).first;
    return found->second;
  };
  RUNINFO::SBPERCELL = c.SBPerCell;
  RUNINFO::WLFITTEMP_FREE(0);
  if (c.numDataSets > 0) WLFITTEMP_SET(0, c.numDataSets, 0, nullptr);
  for (int L = 1; L <= c.numDataSets; ++L) {
    const size_t d = static_cast<size_t>(L - 1);
    XF_MASTERCELL(L) = c.masterCell[d] + 1;
    CellWeightSet(c.weighting[d], RUNINFO::cellWeight(L));
    XF_NSPACINGS(L) = c.nSpacings[d];
    for (int i = 1; i <= c.nSpacings[d]; ++i) {
      XF_FRACTDIST(i, L) = c.fractDist[d][static_cast<size_t>(i - 1)];
      XF_GRIDDENS(i, L) = c.gridDens[d][static_cast<size_t>(i - 1)];
    }
    const std::string path = CellDataFilePath(c, L - 1);
    FixedFieldSetWithEnd(XF_CELLDATAFILEPATH(L), path);
    std::vector<int16_t> chosen;
    if (c.simulation) {
      chosen = SimulatedWavelengthsChosen(c, context);
    } else if (!c.cellFile[d].baseName.empty()) {
      // A data set that names no file (the equilibrium calculator's mixture)
      // has no columns to choose from: searching would report a missing file.
      chosen = WavelengthsSelected(c.wavelengthsToFit[d], wavelengthsOf(path));
    }
    WLFITTEMP_SET(L, 0, static_cast<int32_t>(chosen.size()), chosen.data());
    RUNINFO::NWL(L) = static_cast<int32_t>(chosen.size());
    if (!c.simulation) FittedRunValuesSet(c, L);
    ComponentValuesSet(c, L, MODELINFO::MODEL.NCOMP);
    for (int s = 1; s <= kMaxSpecies; ++s) RUNINFO::EXTCOEFFPATH(s, L).clear();
    for (int s = 1; s <= nSpecies; ++s)
      FixedFieldSet(RUNINFO::EXTCOEFFPATH(s, L), c.extCoeffPath[static_cast<size_t>(s - 1)][d]);
    FixedFieldSet(RUNINFO::NOISESPECTRUMPATH, c.noiseSpectrumPath);
  }
  COMMON_SPECIES::EPSMAXUSED = 0;
  COMMON_SPECIES::ETAMINUSED = 0;
  for (int s = 1; s <= nSpecies; ++s) {
    const double sLimit = c.sRatioLimit[static_cast<size_t>(s - 1)];
    const double dLimit = c.DRatioLimit[static_cast<size_t>(s - 1)];
    COMMON_SPECIES::EPSMAX(s) = sLimit == NO_VALUE ? DBL_MAX : 1.0 - sLimit;
    if (sLimit != NO_VALUE) COMMON_SPECIES::EPSMAXUSED = -1;
    COMMON_SPECIES::ETAMIN(s) = dLimit == NO_VALUE ? -DBL_MAX : 1.0 - dLimit;
    if (dLimit != NO_VALUE) COMMON_SPECIES::ETAMINUSED = -1;
  }
  const int32_t entries = std::clamp<int32_t>(c.dcdtInMinCount, 0, static_cast<int32_t>(c.dcdtInMin.size()));
  XF_DCDTINMIN.COUNT = entries;
  for (int k = 1; k <= entries; ++k) XF_DCDTINMIN.ENTRY(k) = c.dcdtInMin[static_cast<size_t>(k - 1)] + 1;
}

void AddendumTablesSet(const ControlData& screen) {
  const ControlFileRecord& c = screen.record();
  const int32_t n = MODELINFO::MODEL.NSPECIES;
  COMMON_SPECIES::KSMATRIXUSED = 0;
  COMMON_SPECIES::BM1MATRIXUSED = 0;
  std::vector<double> table(static_cast<size_t>(kDoubleTableStride) * kDoubleTableStride);
  for (const AddendumEntry& entry : c.addendum) {
    for (int i = 1; i <= 5; ++i) DATAXFERCONTROL::XF_ADDENDUMINTS(i) = entry.values[i - 1];
    if (DoubleTableParse(entry.matrix, n, n, table.data()) < 1) continue;
    auto* matrix = entry.kind == 1 ? &COMMON_SPECIES::KSMATRIX : entry.kind == 2 ? &COMMON_SPECIES::BM1MATRIX : nullptr;
    if (matrix == nullptr) continue;
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= n; ++k) (*matrix)(i, k) = table[static_cast<size_t>((i - 1) * kDoubleTableStride + k - 1)];
    (entry.kind == 1 ? COMMON_SPECIES::KSMATRIXUSED : COMMON_SPECIES::BM1MATRIXUSED) = -1;
  }
}

}  // namespace brunvel::handover
