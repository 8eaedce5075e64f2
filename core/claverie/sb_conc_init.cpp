// SBCONCINIT. A concentrations file is read again only when it changed since
// the run's last loading, so a fit reads it once; its arrays belong to the
// run, which only one thread simulates at a time.
#include "core/claverie/sb_conc_init.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/chemistry/equilibrium_tables.h"
#include "core/chemistry/stoichiometry_transforms.h"
#include "core/claverie/sb_conc_file.h"
#include "core/claverie/sb_load_from_signal.h"
#include "core/data/numerics/grid_interpolation.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/values/centrifuge_params.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"

namespace CLAVSIM_SUBS {

namespace {

using CLAVERIEINFO::CM;

constexpr int32_t kProfileCapacity = 10000;
// FromScanFile writes its extra point at index count, so 9999 scan points fill the 10000 places
// exactly. The refusal text there spells out 9999 and has to follow a change of this value.
constexpr int32_t kLongestScan = kProfileCapacity - 1;  // room for the appended point
constexpr double kAppendedStep = 0.01;                   // cm beyond the scan's last radius
constexpr const char* kFileCaption = "Error reading synthetic boundary concentrations file";
constexpr const char* kLoadingCaption = "Unable to load synthetic-boundary run";

// The last concentrations file of each run and what identified it.
struct ConcFileCache {
  std::string path;
  // Time and size are taken before the file is read. They describe the contents only while valid
  // is set.
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool valid = false;
  SbConcFile file;
};

std::array<ConcFileCache, brunvel::kMaxRuns>& Caches() {
  // Being local to the function, the array is built on first use, so it exists whenever the
  // job-reset hook below or a run asks for it.
  static std::array<ConcFileCache, brunvel::kMaxRuns> caches;
  return caches;
}
ConcFileCache& Cache(int32_t run) { return Caches()[static_cast<size_t>(run - 1)]; }
// A job reads its files afresh: a file rewritten within the clock's grain with
// the same size would otherwise be taken from the last job's cache.
[[maybe_unused]] const bool theConcFileCachesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(Caches()); });

// Stops the evaluation and shows why, once for all its runs.
bool Refuse(const std::string& text, const char* caption) {
  // The exchange lets only the caller that finds the flag still 0 show its message; runs that fail
  // later, or after a stop was already requested, end silently. The result is false in both cases,
  // so a loader can return this call directly.
  if (COMMON_UNCLASSIFIED::STOPWANTED.exchange(1) == 0)
    brunvel::CoreMessageShow(brunvel::PromptIcon::Error, text, caption);
  return false;
}

const double* Grid(int32_t run) { return &OBJECTIVE::SIMRADIUS(1, 1, run); }

// The run's initial-concentration file: the hand-over stores the path with
// its end mark, so the text ends there (or at the field's trailing blanks).
std::string InitPath(int32_t run) {
  const std::string field = RUNINFO::SYNBNDYINITPATH(run).trimmed();
  // Without an end mark find returns npos and the whole trimmed field is the path.
  return field.substr(0, field.find('\0'));
}

// The run's file, read again only when it changed; false after its fault was shown.
bool ConcFileGet(int32_t run, const SbConcFile*& result) {
  // The pointer handed out leads into the run's cache entry and holds only until that entry is
  // read again, so callers use it at once and do not keep it.
  const std::string path = InitPath(run);
  ConcFileCache& cache = Cache(run);
  std::error_code error;
  // The stamp is taken before the read. If the file is rewritten in between, the stored time is
  // the older one, the next call sees a difference and reads again; a stamp taken afterwards could
  // hide the change.
  const auto written = std::filesystem::last_write_time(path, error);
  const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
  const bool cached = !error && cache.valid && cache.path == path && cache.written == written && cache.size == size;
  if (!cached) {
    // Cleared before the read, so that after a failed read the entry cannot match on the next
    // call.
    cache.valid = false;
    int32_t m = 0, p = 0;
    std::string message;
    if (SBCONCFILEREAD(path, m, p, message, cache.file) < 0) return Refuse(message, kFileCaption);
    cache.path = path;
    cache.written = written;
    cache.size = size;
    // When the time or size could not be had, the arrays just read still serve this call, but the
    // next one reads the file again.
    cache.valid = !error;
  }
  // Checked on every use: the model may have changed since the file was read.
  if (cache.file.m != COMMON_SPECIES::NCOMPONENTS) {
    return Refuse("The concentrations file " + path + " has " + std::to_string(cache.file.m) +
                      " component columns, but the model has " + std::to_string(COMMON_SPECIES::NCOMPONENTS) +
                      " components.",
                  kFileCaption);
  }
  result = &cache.file;
  return true;
}

// Loads the concentrations file; the weights are those of the last component.
bool FromConcFile(int32_t run, std::vector<double>& weights) {
  // Each component's column is interpolated onto the grid into the CM column of the species that
  // stands for that component. A second pass then goes through the grid points and completes the
  // remaining species from those values with the mass-unit constants, so all components must be in
  // place before it starts.
  const SbConcFile* file = nullptr;
  if (!ConcFileGet(run, file)) return false;
  const int32_t n = CLAVERIEINFO::NRADII;
  const std::vector<double> ones(static_cast<size_t>(file->p), 1.0);
  std::vector<double> column(static_cast<size_t>(file->p));
  for (int32_t k = 1; k <= file->m; ++k) {
    for (int32_t j = 1; j <= file->p; ++j) column[static_cast<size_t>(j - 1)] = file->Conc(k, j);
    // The weights are overwritten on each round of the loop, which is why those of the last
    // component remain.
    INTERPPAIR_R8(file->p, file->SBFILERADII.data(), column.data(), ones.data(), n, Grid(run),
                  &CM(1, COMMON_SPECIES::COMPONENTISSPECIES(k), run), weights.data(), 0.0);
  }
  double c[brunvel::kMaxSpecies];
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = 1; j <= nSpecies; ++j) c[j - 1] = CM(i, j, run);
    EQUILIBRIUMSOLVERS::COMPONENTTOTALSQ(EQUILIBRIUMSOLVERS::SPECIESKMASS.data(),
                                         EQUILIBRIUMSOLVERS::QPSPECIESKMASS.data(), c);
    for (int32_t j = 1; j <= nSpecies; ++j) CM(i, j, run) = c[j - 1];
  }
  // A concentrations file carries no ω²t, so the run starts at time 0.
  CLAVERIEINFO::SBTIME(run) = 0.0;
  return true;
}

// The signal of the run's scan file onto the grid, into species 1's column.
bool FromScanFile(int32_t run, std::vector<double>& weights) {
  // All checks come before the first write to SBW2T, SBTIME or CM, so a refused file leaves the
  // run's records untouched.
  const std::string path = InitPath(run);
  const auto& read = brunvel::runDataServices().centrifugeScanFileRead;
  if (!read) return Refuse("No scan file reader is installed.", kLoadingCaption);
  // The reader is told this capacity, and the arrays need room for one point more than the longest
  // scan accepted.
  std::vector<double> radii(kProfileCapacity), signal(kProfileCapacity);
  brunvel::CentrifugeParams params;
  int32_t count = 0, interference = 0;
  read(path.c_str(), 0, kProfileCapacity, count, radii.data(), signal.data(), params, interference);
  if (count < 1) return Refuse("The scan file " + path + " holds no scan to load run " + std::to_string(run) + " from.",
                               kLoadingCaption);
  if (count > kLongestScan) {
    return Refuse("The scan file " + path + " has " + std::to_string(count) +
                      " points; a synthetic-boundary scan may have at most 9999.",
                  kLoadingCaption);
  }
  const double omega = brunvel::AngularVelocityFromRpm(params.speedRpm);
  // Both tests are negated comparisons, so values that are not numbers are refused too. ω must be
  // above 0 because the start time divides by its square; ω²t = 0 is accepted and gives a start at
  // time 0.
  if (!(omega > 0.0) || !(params.w2t >= 0.0)) {
    return Refuse("The scan file " + path + " has no valid rotor speed or ω²t, so run " +
                      std::to_string(run) + " cannot start from it.",
                  kLoadingCaption);
  }
  CLAVERIEINFO::SBW2T(run) = params.w2t;
  // With ω²t = 3e8 and ω = 1000, the start time is 3e8 / 1e6 = 300.
  CLAVERIEINFO::SBTIME(run) = CLAVERIEINFO::SBW2T(run) / (omega * omega);
  // The profile is carried on flat for 0.01 cm, so that grid radii just beyond the scan are still
  // covered: a scan ending at 7.15 with signal 0.8 gets the point 7.16 with 0.8. Index count is
  // the first free place, since the arrays count from 0.
  radii[static_cast<size_t>(count)] = radii[static_cast<size_t>(count - 1)] + kAppendedStep;
  signal[static_cast<size_t>(count)] = signal[static_cast<size_t>(count - 1)];
  const std::vector<double> ones(static_cast<size_t>(count + 1), 1.0);
  INTERPPAIR_R8(count + 1, radii.data(), signal.data(), ones.data(), CLAVERIEINFO::NRADII, Grid(run), &CM(1, 1, run),
                weights.data(), 0.0);
  return true;
}

// The signal of the run's own synthetic-boundary scan onto the grid.
bool FromDataScan(int32_t run, std::vector<double>& weights) {
  const int32_t count = CLAVERIEINFO::SBNPOINTS(run);
  // The allocation test comes before r_SB is addressed below. SBTIME is not touched on this path.
  if (FITINFO::SIMULATION != 0 || !DCDT::r_SB.allocated() || count < 1) {
    return Refuse("Run " + std::to_string(run) +
                      ": a scan of the data set can start only a fit of a synthetic-boundary run; a simulation needs "
                      "a scan file or a concentrations file.",
                  kLoadingCaption);
  }
  const std::vector<double> ones(static_cast<size_t>(count), 1.0);
  INTERPPAIR_R8(count, &DCDT::r_SB(1, run), &DCDT::y_SB(1, run), ones.data(), CLAVERIEINFO::NRADII, Grid(run),
                &CM(1, 1, run), weights.data(), 0.0);
  return true;
}

// One digit before the point and 16 after it make 17 significant digits, enough to recover a
// double exactly from the log.
std::string Es(double v) { return brunvel::FortranWrite("(ES23.16)", v); }

void LogBlockWrite(int32_t run, bool fromFile, const std::vector<double>& signal, const std::vector<double>& weights) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  auto name = [](int32_t j) { return COMMON_SPECIES::SPECIESNAME(j).trimmed(); };
  std::string block = "=== Synthetic boundary (SB) info for run " + std::to_string(run) + " ===\n";
  block += brunvel::FortranWrite("(A25,3X,A23,3X,A23)", "Species", "Mass ext coeff", "Ratio conc to comp 1");
  for (int32_t j = 1; j <= nSpecies; ++j) {
    block += '\n' + brunvel::FortranWrite("(A25)", name(j)) + "   " + Es(COMMON_SPECIES::EXTCOEFF(j, 1, run));
    const int32_t k = COMMON_SPECIES::COMPONENTOFSPECIES(j);
    // The ratio is listed only for species that stand for a component, and not for a
    // concentrations file, whose loading does not use the ratios.
    if (k > 0 && !fromFile) block += "   " + Es(RUNINFO::SBFRACTION(k, run));
  }
  block += '\n' + brunvel::FortranWrite("(A6,3(3X,A23))", "iRad", "r", "Signal from I-scan", "Weighting");
  for (int32_t j = 1; j <= nSpecies; ++j) block += "   " + brunvel::FortranWrite("(A23)", name(j));
  int32_t idx[5];
  RADIALINDEXSPREAD(idx, 5);
  for (const int32_t i : idx) {
    block += '\n' + brunvel::FortranWrite("(I6)", i) + "   " + Es(OBJECTIVE::SIMRADIUS(i, 1, run)) + "   " +
             Es(signal[static_cast<size_t>(i - 1)]) + "   " + Es(weights[static_cast<size_t>(i - 1)]);
    for (int32_t j = 1; j <= nSpecies; ++j) block += "   " + Es(CM(i, j, run));
  }
  block += "\n=== End synthetic boundary (SB) info for run " + std::to_string(run) + " ===";
  // The block is put together first and written in one call under the lock, so blocks of runs
  // simulated in parallel do not mix.
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
}

}  // namespace

// The inner indices come from integer division and the two ends are set outright: with 500 points
// and n = 5 the result is 1, 125, 250, 375, 500. NRADII must be at least n − 1, or the second
// index comes out as 0, which is no grid point.
void RADIALINDEXSPREAD(int32_t* idx, int32_t n) {
  const int32_t points = CLAVERIEINFO::NRADII;
  for (int32_t k = 2; k <= n - 1; ++k) idx[k - 1] = ((k - 1) * points) / (n - 1);
  idx[0] = 1;
  idx[n - 1] = points;
}

// A scan source first puts its raw signal into species 1's column, and ConcInitFromScan1 then
// turns that column into concentrations of the species. A concentrations file already holds
// concentrations and skips this step. The stages pass their data through CM itself, so their order
// is fixed.
bool SBCONCINIT(const int32_t& run) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t source = RUNINFO::SBSCAN(run);
  const bool fromFile = source == -3;
  std::vector<double> weights(static_cast<size_t>(n), 0.0);
  // Stays 0 for a concentrations file, and the log then lists 0 in the signal column.
  std::vector<double> signal(static_cast<size_t>(n), 0.0);
  if (fromFile) {
    if (!FromConcFile(run, weights)) return false;
  } else {
    if (!(source >= 1 ? FromDataScan(run, weights) : FromScanFile(run, weights))) return false;
    SbLoadState load;
    load.LOADRUN = run;
    for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j)
      load.LOADEXTCOEFF[static_cast<size_t>(j - 1)] = COMMON_SPECIES::EXTCOEFF(j, 1, run);
    // Copied now because the next call overwrites species 1's column, and the log needs the signal
    // as loaded.
    for (int32_t i = 1; i <= n; ++i) signal[static_cast<size_t>(i - 1)] = CM(i, 1, run);
    ConcInitFromScan1(load, run, &CM(1, 1, run), brunvel::kMaxRadialIndex + 1, &RUNINFO::SBFRACTION(1, run));
  }
  if (FITINFO::GNLOG != 0) LogBlockWrite(run, fromFile, signal, weights);
  return true;
}

}  // namespace CLAVSIM_SUBS
