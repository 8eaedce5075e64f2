// The multi-wavelength simulation output.
#include "core/claverie/writers/mwl_sim_write.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "core/claverie/writers/conc_profile_write.h"
#include "core/claverie/writers/derived_ext_coeff_write.h"
#include "core/claverie/writers/mwl_binary_scan_write.h"
#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/sim_plot_update.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/claverie/writers/simulated_signal.h"
#include "core/claverie/writers/xli_info_write.h"
#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_params_table.h"
#include "core/data/records/species_records.h"
#include "core/data/services/record_families.h"
#include "core/data/services/simulated_run_services.h"
#include "core/data/text/blank_trim.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// What one simulation keeps from INIT to RUN.
struct MwlSimState {
  // Null unless a cell data file is wanted and the create service gave an object. It is held from
  // RunCreate until it is written at "RUN" or discarded by the next "INIT", so each use has to
  // allow for null.
  SimulatedRunHandle* run = nullptr;
  SimInfoRecord info;
  int64_t startTime = 0;
  // Set on scan 1 and handed to the cell file writer at "RUN".
  std::string firstScanPath;
};

// State() does no locking itself, so whoever calls it must hold this mutex. MWLSIMWRITE keeps it
// for its whole call, and as it is not recursive, nothing called from there may enter MWLSIMWRITE
// again.
std::mutex gStateLock;
MwlSimState& State() {
  static MwlSimState state;
  return state;
}
// One simulation's, from its INIT to its RUN: the next job starts without it.
[[maybe_unused]] const bool theMwlSimStateJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] {
  const std::lock_guard lock(gStateLock);
  State() = MwlSimState{};
});

// One clock reading supplies both the calendar fields and startTime, so the scan files and the
// cell file agree on when the simulation began.
void StartTimeTake(MwlSimState& state) {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  auto& d = SIMULATEDOUTPUT::SIMSTARTDATETIME;
  d(1) = local.tm_year + 1900;
  d(2) = local.tm_mon + 1;
  d(3) = local.tm_mday;
  // The offset from UTC is kept in minutes, so two hours east gives 120.
  d(4) = static_cast<int32_t>(local.tm_gmtoff / 60);
  d(5) = local.tm_hour;
  d(6) = local.tm_min;
  d(7) = local.tm_sec;
  d(8) = static_cast<int32_t>(now.tv_usec / 1000);
  state.startTime = now.tv_sec;
}

// The clamp keeps the vectors sized from this count from getting a negative size, and keeps the
// loops inside the output wavelength tables.
int32_t Wavelengths() { return std::clamp(RUNINFO::NWAVELENGTHS(1), 0, SIMULATEDOUTPUT::kMaxOutputWavelengths); }

// Null when no schedule is allocated or it has fewer than k entries; ScanAdd then counts no delay
// and a duration of 0 for that wavelength.
const RUNINFO::RUNRECORDTYPE* ScheduleEntry(int32_t k) {
  const auto& schedule = RUNINFO::RUNRECORDS;
  return schedule.allocated() && k <= schedule.extent(1) ? &schedule(k, 1) : nullptr;
}

void RunCreate(MwlSimState& state) {
  const int32_t nWavelengths = Wavelengths();
  std::vector<uint16_t> wavelengths(static_cast<size_t>(nWavelengths));
  for (int32_t i = 1; i <= nWavelengths; ++i) {
    // Wavelengths travel as tenths of a nanometre in 16 bits, so 280 nm is 2800.
    wavelengths[static_cast<size_t>(i - 1)] = static_cast<uint16_t>(SIMULATEDOUTPUT::WAVELENGTHTENTHS(i, 1) & 0xFFFF);
  }
  const std::vector<uint8_t> selected(static_cast<size_t>(nWavelengths), 1);
  const int32_t nSpecies = std::clamp(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
  // Names and paths are packed as fixed-width, blank-filled records of 25 and 261 characters with
  // no terminator of their own. Species s starts at (s - 1) times the width, so the name of
  // species 3 begins at character 50, and longer text is cut so that it cannot run into the next
  // record.
  std::vector<char> names(static_cast<size_t>(nSpecies) * 25, ' ');
  std::vector<char> paths(static_cast<size_t>(nSpecies) * 261, ' ');
  std::vector<uint8_t> derived(static_cast<size_t>(nSpecies), 0);
  for (int32_t s = 1; s <= nSpecies; ++s) {
    const std::string_view name = COMMON_SPECIES::SPECIESNAME(s).view();
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 25), names.begin() + (s - 1) * 25);
    const std::string_view path = RUNINFO::EXTCOEFFPATH(s, 1).view();
    std::copy_n(path.begin(), std::min<size_t>(path.size(), 261), paths.begin() + (s - 1) * 261);
    derived[static_cast<size_t>(s - 1)] = SIMULATEDOUTPUT::EXTCOEFFDERIVED(s, 1) != 0;
  }
  const std::string model = MODELINFO::MODEL.MODELNAME.trimmed();
  SimulatedRunSpec spec;
  spec.mwlFormat = SIMULATEDOUTPUT::MWLSCANFORMAT();
  spec.wavelengths = wavelengths;
  spec.wavelengthSelected = selected;
  spec.scanCount = static_cast<int16_t>(RUNINFO::NSCANS(1));
  spec.meniscus = RUNINFO::RM(1);
  spec.base = RUNINFO::RB(1);
  spec.speed = RUNINFO::RPM(1);
  // The span looks straight at the bytes of state.info, so the record has to be filled before this
  // function runs.
  spec.simInfo = std::span(reinterpret_cast<const uint8_t*>(&state.info), sizeof state.info);
  spec.simText1 = OUTPUTNAMES::CONTROLFILEPATH.view();
  spec.simText2 = model;
  spec.speciesCount = nSpecies;
  spec.speciesNames = names;
  spec.speciesExtCoeffPaths = paths;
  spec.deriveFlags = derived;
  const auto& create = simulatedRunServices().create;
  // Without a create service the run stays null, and the later steps pass over the cell file.
  state.run = create ? create(spec) : nullptr;
}

// The scan's record, its noisy values of every wavelength (drawn wavelength by
// wavelength, point by point) and its deviations, into the run object.
void ScanAdd(MwlSimState& state, int32_t scan, double time, double temperatureC, double omega2, int32_t nRadii) {
  const int32_t nWavelengths = Wavelengths();
  const size_t n = static_cast<size_t>(std::max(nRadii, 0));
  std::vector<std::vector<double>> values(static_cast<size_t>(nWavelengths), std::vector<double>(n));
  const AllocatableArray<double, 4>& signal = SimulatedSignal();
  std::vector<std::vector<double>> deviations(static_cast<size_t>(nWavelengths), std::vector<double>(n));
  for (int32_t k = 1; k <= nWavelengths; ++k) {
    const double sd = CLAVERIEINFO::NOISEYSTDDEV(k);
    for (size_t i = 0; i < n; ++i) {
      float g = 0.0f;
      GAUSSIANDEVIATE(g);
      // The noise is rounded to single precision before it is added to the double-precision
      // signal; MWLBINSCANWRITE adds its noise without that rounding.
      const float noise = static_cast<float>(g * sd);
      values[static_cast<size_t>(k - 1)][i] = signal(static_cast<int64_t>(i + 1), k, scan, 1) + noise;
      // Every radius of a wavelength gets the same deviation, the standard deviation its noise was
      // drawn with.
      deviations[static_cast<size_t>(k - 1)][i] = sd;
    }
  }
  // Drawn also without a run object, so that the noise of later files does
  // not depend on whether a cell data file is wanted.
  if (state.run == nullptr) return;

  float offset = 0.0f;  // the schedule's own single-precision sum
  std::vector<float> durations(static_cast<size_t>(nWavelengths), 0.0f);
  for (int32_t k = 1; k <= nWavelengths; ++k) {
    const RUNINFO::RUNRECORDTYPE* entry = ScheduleEntry(k);
    if (entry == nullptr) continue;
    durations[static_cast<size_t>(k - 1)] = entry->DELAY0;
    // The last wavelength adds nothing, so the sum covers the delays before it. With three
    // wavelengths, DELAY0 of 2 and DELAY1 of 1, the offset is 6.
    if (k < nWavelengths) offset += entry->DELAY0 + entry->DELAY1;
  }
  CentrifugeParams params;
  params.speedRpm = params.speedRpmNominal = static_cast<int32_t>(RUNINFO::RPM(1));
  params.elapsedSec = static_cast<int32_t>(time);
  params.tempDegC = static_cast<float>(temperatureC);
  // The delay sum is taken off the scan time first: with a time of 1000 s and an offset of 6 the
  // integral covers 994 s.
  params.w2t = static_cast<float>((time - offset) * omega2);
  // These parameters describe the scan by its first wavelength only, as do the extreme positions
  // below; the other wavelengths get their values through scanValuesSet.
  params.waveLengthNm = static_cast<float>(SIMULATEDOUTPUT::WAVELENGTHTENTHS(1, 1) / 10.0);
  params.waveLengthNum = 1;
  params.scanNum = static_cast<int16_t>(scan);
  params.nPoints = static_cast<int16_t>(nRadii);
  if (nWavelengths >= 1 && n >= 1) {
    // The positions count from 0, and on a tie the first point wins. The test above keeps front()
    // and the subtraction from working on empty vectors.
    const std::vector<double>& first = values.front();
    params.iYMin = static_cast<int16_t>(std::min_element(first.begin(), first.end()) - first.begin());
    params.iYMax = static_cast<int16_t>(std::max_element(first.begin(), first.end()) - first.begin());
  }
  std::vector<double> radii(n);
  for (size_t i = 0; i < n; ++i) radii[i] = OBJECTIVE::SIMRADIUS(static_cast<int64_t>(i + 1), 1, 1);
  const SimulatedRunServices& services = simulatedRunServices();
  // Both services are needed, because a scan added without the second would have no values.
  if (!services.scanAdd || !services.scanValuesSet) return;
  // The scan has to exist before its values can be set, so this call precedes the loop. Meniscus
  // and base go as whole thousandths, 6.5 becoming 6500.
  services.scanAdd(state.run, SIMULATEDOUTPUT::MWLSCANFORMAT(), params, nWavelengths, durations.data(),
                   static_cast<uint16_t>(1000.0 * RUNINFO::RM(1)), static_cast<uint16_t>(1000.0 * RUNINFO::RB(1)), 0,
                   nRadii, radii.data());
  for (int32_t k = 1; k <= nWavelengths; ++k) {
    services.scanValuesSet(state.run, scan, k, values[static_cast<size_t>(k - 1)].data(),
                           deviations[static_cast<size_t>(k - 1)].data());
  }
}

// Formats 3 and 4 write scan files of their own; 1 and 2 write none.
bool ScanFilesWritten() {
  // This test has to list the same formats as the switch in ScanFilesWrite, since it decides
  // whether the information file is written before the first scan.
  const int32_t format = SIMULATEDOUTPUT::MWLSCANFORMAT();
  return format == 3 || format == 4;
}

// The scan files of the scan; the name of the last one written.
std::string ScanFilesWrite(int32_t scan, double time, double temperatureC, double omega2) {
  switch (SIMULATEDOUTPUT::MWLSCANFORMAT()) {
    case 3:
      MWLSCANFILESWRITE(scan, time, temperatureC, omega2, 1);
      return SimScanFileName(scan, 1, 1, Wavelengths());
    case 4:
      MWLBINSCANWRITE(scan, 0, temperatureC, omega2, RUNINFO::RPM(1), time);
      MWLBINSCANWRITE(scan, 1, temperatureC, omega2, RUNINFO::RPM(1), time);
      // The sample file is written first and the reference file second, so the name returned for
      // scan 1 is "B00001.mws".
      return MwlBinScanFileName(scan, 1);
    default:
      return {};
  }
}

}  // namespace

// Builds the record afresh from the shared model, species and solver records, so these must be set
// up before "INIT". The counts that drive loops over the record's arrays are clamped to its fixed
// sizes.
SimInfoRecord MwlSimInfoFill(int32_t nRadii, double temperatureC) {
  SimInfoRecord info;
  // What the hand-over set: the program's limits, the signal clamp, the data
  // format and the reference intensity.
  const SimInfoRecord& given = SIMOUTPUTHEADER;
  info.maxComp = given.maxComp;
  info.maxSpecies = given.maxSpecies;
  info.maxRxns = given.maxRxns;
  info.maxParPerSpecies = given.maxParPerSpecies;
  info.signalLimitLo = SIMULATEDOUTPUT::SIGNALLIMITLO;
  info.signalLimitHi = SIMULATEDOUTPUT::SIGNALLIMITHI;
  info.scanFormat = given.scanFormat;
  info.dataLength = given.dataLength;
  info.dataType = given.dataType;
  info.referenceIntensity = given.referenceIntensity;

  info.fixedPartLength = SimInfoRecord::kBytes;
  info.nRadii = nRadii;
  info.fracConcChg = CLAVERIEINFO::CONCCHANGE;
  info.fracTot = CLAVERIEINFO::CONCFRACLIMIT;
  info.dtAdj0 = CLAVERIEINFO::DTCHANGE0;
  info.dtAdj = CLAVERIEINFO::DTCHANGE1;
  const int32_t nComp = std::clamp(COMMON_SPECIES::NCOMPONENTS, 0, SimInfoRecord::kMaxComp);
  for (int32_t c = 1; c <= SimInfoRecord::kMaxComp; ++c) {
    // Slots past the last component get species 0 and so NO_VALUE. With two components, entries 1
    // and 2 hold loading concentrations and the rest are marked as not given.
    const int32_t s = c <= nComp ? COMMON_SPECIES::COMPONENTISSPECIES(c) : 0;
    info.loadConc[c - 1] = s >= 1 && s <= kMaxSpecies ? COMMON_CONCENTRATIONL::CONCLOAD(s, 1) : NO_VALUE;
  }
  // The record has room for one noise level, so it takes that of wavelength 1, while the scans use
  // one for each wavelength.
  info.noiseStdDev = CLAVERIEINFO::NOISEYSTDDEV(1);
  info.nRxns = KINETICS::NRXNS;
  info.nSpecies = COMMON_SPECIES::NSPECIES;
  info.parPerSpecies = MODELINFO::MODEL.PARPERSPECIES;
  info.nGrid = nRadii;
  // Constants of reactions the model does not have are 0, not another model's leftovers.
  for (int32_t r = 1; r <= std::clamp(KINETICS::NRXNS, 0, SimInfoRecord::kMaxRxns); ++r) {
    info.Keq[r - 1] = KINETICS::KEQ(r);
    info.kf[r - 1] = KINETICS::KF(r);
    info.kr[r - 1] = KINETICS::KR(r);
  }
  SpeciesParamsTable table;
  SPECIESPARAMS_TABLE(table);
  for (int32_t k = 1; k <= SimInfoRecord::kMaxParPerSpecies; ++k) {
    // The indices change places here: the table is read by species, then parameter, and the record
    // stores parameter first. All slots are copied, also those beyond the model's own species and
    // parameters.
    for (int32_t s = 1; s <= SimInfoRecord::kMaxSpecies; ++s) info.molPars[k - 1][s - 1] = table(s, k);
    info.PTYPE[k - 1] = MODELINFO::MODEL.PTYPE(k);
  }
  info.BrunvelVersion = kSimInfoProgramVersion;
  info.nComp = COMMON_SPECIES::NCOMPONENTS;
  const int32_t nPar = std::clamp(MODELINFO::MODEL.PARPERSPECIES, 0, SimInfoRecord::kMaxParPerSpecies);
  for (int32_t k = 1; k <= nPar; ++k) {
    const std::string name = MODELINFO::MODEL.SPECIESPARAMETERBRIEFNAME(k).trimmed();
    // At most kParNameBytes - 1 characters are copied, so a long name is cut and the last byte of
    // its slot stays untouched.
    std::memcpy(info.parNames[k - 1], name.data(), std::min<size_t>(name.size(), SimInfoRecord::kParNameBytes - 1));
  }
  info.temperatureDegC = temperatureC;
  return info;
}

}  // namespace brunvel

// The calls of one simulation come as "INIT", then "SCAN" for each scan beginning with 1, then
// "RUN"; any other mode does nothing. Scan 1 has to come first because it writes the information
// file and fixes the first scan's path.
void MWLSIMWRITE(const int32_t& run, std::string_view mode, const int32_t& scan, const double& time,
                 const double& temperatureC, const double& omega2, const double* scanTimes, const int32_t& nRadii,
                 const int32_t& /*nOutputGridPts*/) {
  using namespace brunvel;
  std::lock_guard lock(gStateLock);
  MwlSimState& state = State();
  const std::string_view kind = TrailingBlanksTrimmed(mode);
  const bool scansWanted = FITINFO::SIMULATIONWRITESSCANS != 0;
  const bool cellFileWanted = FITINFO::SIMULATIONWRITESABR != 0;
  if (kind == "INIT") {
    // A simulation stopped before its "RUN" left its run object behind.
    if (state.run != nullptr && simulatedRunServices().discard) simulatedRunServices().discard(state.run);
    state = MwlSimState{};
    StartTimeTake(state);
    // The record is filled before the run is created because RunCreate passes its bytes on.
    state.info = MwlSimInfoFill(nRadii, temperatureC);
    if (cellFileWanted) RunCreate(state);
  } else if (kind == "SCAN") {
    // The information file goes first: writing it removes the earlier set.
    if (scansWanted && scan == 1 && ScanFilesWritten()) XLIINFOWRITE(0, RUNINFO::NSCANS(1));
    // This comes before ScanAdd, and for the binary format both draw from the same deviate
    // generator, so swapping them would change the noise in each output.
    const std::string written = scansWanted ? ScanFilesWrite(scan, time, temperatureC, omega2) : std::string{};
    SIMPLOTUPDATE(scan);
    // With only scan files wanted the run is null and this call does no more than draw its
    // deviates, which keeps the sequence for the next scan the same as with a cell file.
    if (cellFileWanted || scansWanted) ScanAdd(state, scan, time, temperatureC, omega2, nRadii);
    if (scan == 1) state.firstScanPath = SimOutputPath(written, 1);
    if (DATAXFERCONTROL::XF_OPARCONCR.PRODUCE != 0 && scanTimes != nullptr) {
      // The profile takes its time from the list of scan times, which counts from 0, so scan 1
      // reads element 0. An equilibrium fit passes flag 0.
      CONCPROFILEWRITE(FITINFO::EQUILIBRIUMFIT != 0 ? 0 : 1, run, scan, scanTimes[scan - 1]);
    }
  } else if (kind == "RUN") {
    const std::string folder = SIMULATEDOUTPUT::SIMOUTPUTPREFIX.trimmed();
    for (int32_t s = 1; s <= std::min(COMMON_SPECIES::NSPECIES, kMaxSpecies); ++s) {
      // Derived coefficients are attached to the run object, so this loop must finish before the
      // object is written and let go below. It also runs when no cell file is wanted, with a null
      // run.
      if (SIMULATEDOUTPUT::EXTCOEFFDERIVED(s, 1) != 0) DERIVEDEXTCOEFFWRITE(state.run, s, 1, folder, 0);
    }
    if (state.run != nullptr) {
      if (const auto& write = simulatedRunServices().write) {
        const std::string failure = write(state.run, state.firstScanPath, OUTPUTNAMES::OUTPUTSTEM.trimmed(),
                                          TrailingBlanksTrimmed(FITINFO::SIMABRNAME.view()), state.startTime,
                                          FITINFO::SIMULATIONABRCOMPRESSED != 0 ? 1 : 0);
        // The write service reports through its text: empty means success, and anything else is
        // passed on as the reason for an output failure.
        if (!failure.empty()) SimOutputWriteFailed(failure);
      }
      // Clearing the pointer keeps the next "INIT" from discarding an object that has already been
      // handed to the writer.
      state.run = nullptr;
    }
  }
}
