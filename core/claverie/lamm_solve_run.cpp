// The records are filled afresh at every call and live on the heap for it
// (about 270 kB), so a worker thread's stack is not burdened.
#include "core/claverie/lamm_solve_run.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/claverie/lamm_solver_interface.h"
#include "core/claverie/sb_conc_init.h"
#include "core/claverie/simulation_output.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/prompt_services.h"

namespace CLAVSIM_SUBS {

namespace {

constexpr int32_t kMessageLength = 300;
constexpr double kConcMarker = 1100110011.0;
constexpr int32_t kNoSolverStatus = 1;
constexpr int32_t kUserStopStatus = -99;

// The braces zero every record, so array entries beyond the counts, the padding and a CONCSTART
// that RecordsFill leaves alone reach the solver as 0.
struct LammRecords {
  LAMMGRIDTYPE grid{};
  LAMMTIMESTYPE times{};
  LAMMKINETICSTYPE kinetics{};
  LAMMSPECIESTYPE species{};
  LAMMRUNTYPE runInfo{};
};

// Stands in with the same signature as a real solver, so LAMMSOLVERUN needs no separate path for
// it: the nonzero status sends the call down the error branch, and the zeros written here do not
// reach SIM. length must be at least 1; the text is cut to length − 1 characters to leave room for
// the NUL.
int32_t NoSolver(const LAMMGRIDTYPE* grid, const LAMMTIMESTYPE* times, const LAMMKINETICSTYPE*,
                 const LAMMSPECIESTYPE* species, const LAMMRUNTYPE*, double* const*, double* const* conc, char* message,
                 int32_t length) {
  const size_t count = static_cast<size_t>(grid->NRADII) * species->NSPECIES * times->NSCANS;
  std::fill(*conc, *conc + count, 0.0);
  const std::string text = "No external Lamm solver is available";
  const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
  std::memcpy(message, text.data(), n);
  message[n] = '\0';
  return kNoSolverStatus;
}

// Copies the records, which are indexed from 1, into the solver's arrays, which are indexed from
// 0. nScans may be at most kMaxScans, the length of SCANTIME, and the species count at most
// kMaxSpecies.
void RecordsFill(LammRecords& rec, double tempC, double rpm, int32_t nScans, const double* scanTime, int32_t run,
                 double start) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  rec.grid.NRADII = n;
  rec.grid.RM = RUNINFO::RM(run);
  rec.grid.RB = RUNINFO::RB(run);
  rec.times.NSCANS = nScans;
  std::copy(scanTime, scanTime + nScans, rec.times.SCANTIME);
  rec.times.STARTTIME = start;
  rec.kinetics.NRXNS = KINETICS::NRXNS;
  // The whole reaction table is copied whatever NRXNS is; the solver has to use NRXNS to know how
  // many entries count.
  for (int32_t j = 1; j <= brunvel::kMaxReactions; ++j) {
    rec.kinetics.KF[j - 1] = KINETICS::KF(j);
    rec.kinetics.KR[j - 1] = KINETICS::KR(j);
    for (int32_t k = 1; k <= brunvel::kMaxSpecies; ++k) rec.kinetics.STOICH[j - 1][k - 1] = KINETICS::STOICH(k, j);
  }
  rec.species.NSPECIES = nSpecies;
  for (int32_t k = 1; k <= nSpecies; ++k) {
    rec.species.MOLARMASS[k - 1] = COMMON_SPECIES::MOLARMASS(k);
    rec.species.SED0[k - 1] = COMMON_SPECIES::SED0(k);
    rec.species.DENSINCR[k - 1] = COMMON_SPECIES::DENSINCR(k, run);
    if (RUNINFO::SBSTART(run) == 0) rec.species.CONCSTART[k - 1] = COMMON_CONCENTRATIONL::CONC(n, k, run);
    // The solver is given full matrices in either case. When a matrix is not in use, the
    // per-species coefficients go on its diagonal with zeros elsewhere, so two species give
    // BM1(1), 0 / 0, BM1(2).
    for (int32_t m = 1; m <= nSpecies; ++m) {
      // Stored first index fastest: element (k, m) at [m − 1][k − 1].
      rec.species.BM1MATRIX[m - 1][k - 1] = COMMON_SPECIES::BM1MATRIXUSED != 0 ? COMMON_SPECIES::BM1MATRIX(k, m)
                                            : k == m                           ? COMMON_SPECIES::BM1(k)
                                                                               : 0.0;
      rec.species.KSMATRIX[m - 1][k - 1] = COMMON_SPECIES::KSMATRIXUSED != 0 ? COMMON_SPECIES::KSMATRIX(k, m)
                                           : k == m                          ? COMMON_SPECIES::KS(k)
                                                                             : 0.0;
    }
  }
  rec.runInfo.RPM = rpm;
  rec.runInfo.TEMPERATURE = tempC;
}

// The solver's message up to its NUL; nothing when the buffer holds none.
std::string SolverMessage(const char* buffer) {
  // The search is bounded by the buffer length because building a string from a buffer without a
  // NUL would read past its end.
  const void* end = std::memchr(buffer, '\0', kMessageLength);
  return end == nullptr ? std::string{} : std::string(buffer);
}

}  // namespace

// The entry is created at the first call and lives until the program ends; assigning to the
// returned reference registers a solver. Assigning a std::function while another thread calls it
// is a data race, so registration belongs before any run is being simulated.
LammSolveEntry& LammSolve() {
  static LammSolveEntry entry = NoSolver;
  return entry;
}

// Prepares the start state, fills the records, calls the solver, and only on status 0 turns its
// concentrations into SIM. Every earlier return leaves SIM unwritten by this function.
void LAMMSOLVERUN(const double& tempC, const double& omSq, const double& rpm, const int32_t& nScans,
                  const double* scanTime, const int32_t& run) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  double start = 0.0;
  // SBTIME is read only after SBCONCINIT has succeeded; if that returns false the run ends here
  // without a message from this function.
  if (RUNINFO::SBSTART(run) != 0) {
    if (!SBCONCINIT(run)) return;
    start = CLAVERIEINFO::SBTIME(run);
  }
  // The marker in conc[0] and the later read of scanTime[nScans − 1] both need at least one point,
  // species and scan.
  if (n < 1 || nSpecies < 1 || nScans < 1) return;
  std::unique_ptr<LammRecords> rec;
  std::vector<double> conc;
  try {
    rec = std::make_unique<LammRecords>();
    // The cast on the first factor makes the whole product size_t. 10000 points, 30 species and
    // 9801 scans would give 2,940,300,000 elements, more than an int32_t can hold.
    conc.resize(static_cast<size_t>(n) * nSpecies * nScans);
  } catch (const std::bad_alloc&) {
    ALLOCSTATUS_CHECK(1, 83);
    return;
  }
  RecordsFill(*rec, tempC, rpm, nScans, scanTime, run, start);
  conc[0] = kConcMarker;
  char message[kMessageLength] = {};
  // The interface takes the address of a pointer, so both pointers need a named variable that
  // outlives the call. The radii are those of grid column 1, which serves all species here.
  double* radii = &OBJECTIVE::SIMRADIUS(1, 1, run);
  double* concStart = conc.data();
  const LammSolveEntry& solve = LammSolve();
  // Calling an empty std::function throws, so an entry that was reset to empty falls back to
  // NoSolver directly.
  const int32_t status = solve ? solve(&rec->grid, &rec->times, &rec->kinetics, &rec->species, &rec->runInfo, &radii,
                                       &concStart, message, kMessageLength)
                               : NoSolver(&rec->grid, &rec->times, &rec->kinetics, &rec->species, &rec->runInfo,
                                          &radii, &concStart, message, kMessageLength);
  // The user's stop is tested before the general failure test, since its status is nonzero too and
  // would otherwise be shown as an error.
  if (status == kUserStopStatus) {
    brunvel::CoreMessageShow(
        brunvel::PromptIcon::None,
        "The solution of PDE was stopped at your request. If this is a simulation, no output files will be written.",
        "LammSolve terminated by user");
    return;
  }
  if (status != 0) {
    brunvel::CoreMessageShow(brunvel::PromptIcon::None,
                             "Solution of PDE failed with error " + std::to_string(status) + ".\n" +
                                 SolverMessage(message) + "\nIf this is a simulation, no output files will be written.",
                             "LammSolve error");
    return;
  }

  const bool simulation = FITINFO::SIMULATION != 0;
  // INIT is sent for a fit as well, while SCAN and RUN are sent only for a simulation. Each SCAN
  // call comes after all wavelengths of that scan are in SIM, and RUN follows the last scan with
  // number nScans + 1.
  SIMOUTPUT("INIT", 0, 0.0, tempC, 0.0, rpm, nScans, scanTime, run, n);
  const int32_t nWl = RUNINFO::NWAVELENGTHS(run);
  for (int32_t j = 1; j <= nScans; ++j) {
    for (int32_t w = 1; w <= nWl; ++w) {
      for (int32_t i = 1; i <= n; ++i) {
        double signal = 0.0;
        // The signal is the sum of extinction coefficient times concentration. In conc the points
        // run fastest, then species, then scans: with n = 500 and 3 species, point 10 of species 2
        // in scan 4 is at (3·3 + 1)·500 + 9 = 5009.
        for (int32_t k = 1; k <= nSpecies; ++k) {
          signal += COMMON_SPECIES::EXTCOEFF(k, w, run) *
                    conc[(static_cast<size_t>(j - 1) * nSpecies + (k - 1)) * static_cast<size_t>(n) + (i - 1)];
        }
        SCANDATA::SIM(i, w, j, run) = signal;
      }
    }
    if (simulation) SIMOUTPUT("SCAN", j, scanTime[j - 1], tempC, omSq, rpm, nScans, scanTime, run, n);
  }
  if (simulation) SIMOUTPUT("RUN ", nScans + 1, scanTime[nScans - 1], tempC, omSq, rpm, nScans, scanTime, run, n);
}

}  // namespace CLAVSIM_SUBS
