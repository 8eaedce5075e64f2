// The driver of a velocity-run simulation: set-up, grid, the loop over scans
// and the end of the run.
#include "core/claverie/clavsim_serial.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/chemistry/isodesmic_distribution.h"
#include "core/claverie/claverie_state.h"
#include "core/claverie/clavsim_diagnostics.h"
#include "core/claverie/clavsim_signal_listing.h"
#include "core/claverie/clavsim_subs.h"
#include "core/claverie/debug_radii.h"
#include "core/claverie/grid_weights.h"
#include "core/claverie/radial_grid_matrices.h"
#include "core/claverie/sb_conc_init.h"
#include "core/claverie/scan_results.h"
#include "core/claverie/simulation_output.h"
#include "core/claverie/status_line.h"
#include "core/claverie/step_control.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/text/fortran_format.h"

namespace {

using brunvel::ClaverieState;

// Simulates one velocity run on the calling thread's ClaverieState. The settings are checked
// first, then the context's pointers and callbacks are bound, the start concentrations are put in
// CM and the grid matrices are built. The scan loop then hands the state to ScanStepsRun, which
// advances it to the next scan time, and to ScanFinish, which closes the scan. The order of the
// set-up matters because the grid, the listing and the diagnostics all read what earlier steps
// left. A stop leaves through the diagnostics' run end only, without the closing statistics and
// output.
constexpr const char* kRefusalCaption = "Unable to complete Claverie simulation";
using CLAVERIEINFO::kSignalBySpeciesOutput;

// Why the run cannot be simulated, or empty.
std::string SettingsFault(int32_t nScans, int32_t run) {
  // Checked before anything is bound or indexed, since n, the species count and the scan count
  // size arrays and bound loops further on. The first fault found is the one reported.
  const int32_t n = CLAVERIEINFO::NRADII;
  const auto& R = OBJECTIVE::SIMRADIUS;
  if (n < 2 || n > brunvel::kLammPoints) return "The grid must have 2 to 10000 points.";
  if (COMMON_SPECIES::NSPECIES < 1 || COMMON_SPECIES::NSPECIES > brunvel::kMaxSpecies) {
    return "The model must have 1 to 96 species.";
  }
  if (nScans < 0 || nScans > brunvel::kMaxScans) return "The run must have 0 to 9801 scans.";
  // The grid is read as R(i, 1, run) for i up to n, so the first and third extents must reach n
  // and run. The second extent is left to GridBuild, which limits its own loop.
  if (!R.allocated() || R.extent(1) < n || R.extent(3) < run) return "The run has no radial grid.";
  // Infinity is greater than zero, so the finite test is needed to refuse it; NaN fails too.
  const auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
  if (!positive(FITINFO::CLAVDTINITIAL) || !positive(CLAVERIEINFO::DTCHANGE0) || !positive(CLAVERIEINFO::DTCHANGE1)) {
    return "The initial time step and its change factors must be positive.";
  }
  return {};
}

// The context's services of this run: the weight tables, the grid, the total
// mass and the self-association equilibria.
void ContextBind(ClaverieState& st, int32_t run) {
  // The context holds pointers into st and to the shared radius array, not copies, so matrices
  // rebuilt later are seen through it without binding again. The failure count restarts at zero
  // for each run.
  brunvel::LammContext& ctx = st.ctx;
  ctx.run = run;
  ctx.iTime = 0;
  ctx.u = &st.UMATRIX;
  ctx.v = &st.VMATRIX;
  ctx.w = &st.WMATRIX;
  ctx.r = &OBJECTIVE::SIMRADIUS;
  ctx.nMers = {};
  ctx.equilibriumFailures = 0;
  // Captured by reference, so the time passed on is the clock at the moment of the call, not at
  // binding.
  ctx.totalMass = [&ctx](int32_t n, int32_t species, const double* c, const double* x) {
    return CLAVSIM_SUBS::TOTALMASS(n, species, c, x, ctx.t);
  };
  // Poses the equilibrium at one grid point as a kinetic step of zero duration: the two totals go
  // into row 1 of pointTotals, and one point is solved with the RUNEQUILKINMETH method. The
  // stoichiometries are read from SIGNMERS after the call, and the ratio comes back as species2.
  ctx.isodesmic.equilibrium = [&st](int32_t j, const std::array<double, 2>& totals, int32_t context,
                                    std::array<int32_t, 2>& nMers, double& species2) {
    st.pointTotals(1, 1) = totals[0];
    st.pointTotals(1, 2) = totals[1];
    int32_t allAtEquilibrium = 0;
    double ratio = 0.0;
    const int32_t points = 1;
    const double noTime = 0.0;
    KINETICSTEPMODULE::KINETICSTEP(j, noTime, st.slab, st.pointTotals, points, KINETICS::AKIN.RUNEQUILKINMETH, context,
                                   allAtEquilibrium, ratio);
    nMers = {SELFASSOCINFO::SIGNMERS(1), SELFASSOCINFO::SIGNMERS(2)};
    species2 = ratio;
    return true;
  };
  ctx.isodesmic.quadRootSolve = [](int32_t mode, double cTot, double& x, int32_t nMers, double* cN, double& cTotN,
                                   brunvel::SELFASSNSTATUS& status) {
    EQUILIBRIUMSOLVERS::QUADROOTSOLVE(mode, cTot, x, nMers, cN, cTotN, status);
  };
}

void StartLine() {
  std::string date, time;
  CLAVSIM_SUBS::DATETIMETEXT(date, time);
  brunvel::StatusLine3Set("ClavSim started " + date + " " + time);
}

void ScanLine(int32_t run, int32_t iScan, double scanTime) {
  std::string date, time;
  CLAVSIM_SUBS::DATETIMETEXT(date, time);
  brunvel::StatusLine3Rewrite(
      41, brunvel::FortranWrite("('Run ',I0,' Scan ',I0,F12.2,' sec  Start ',A)", run, iScan, scanTime, time));
}

// The grid matrices and weight tables; with a grid per species the species'
// grids start as the run's grid and the matrices are built at every step.
void GridBuild(ClaverieState& st, int32_t nSpacings, const double* dr, int32_t run) {
  // With one common grid the coefficients and matrices are built once here and hold for the whole
  // run.
  if (CLAVERIEINFO::VARIABLEGRID == 0) {
    CLAVERIEGRIDMODULE::CLAVERIEGRID(nSpacings, dr, 1, run, &CLAVERIEINFO::CM(0, 1, run), st.A1REV, st.A2REV, st.BREV);
    CLAVERIEGRIDMODULE::TUVWMATRICES(run, st.UMATRIX, st.VMATRIX, st.WMATRIX);
    return;
  }
  // Huge fill values, different for each array, replace whatever the coefficients held, so one
  // used before the steps rebuild it would stand out.
  st.A1REV.fill(1.1e99);
  st.A2REV.fill(2.2e99);
  st.BREV.fill(3.3e99);
  auto& R = OBJECTIVE::SIMRADIUS;
  // Bounded by both the grids there is room for and the species present: room for 4 grids with 6
  // species gives copies to grids 2 to 4. Grid 1 is the source, so the loop starts at 2.
  const int32_t grids = static_cast<int32_t>(std::min<int64_t>(R.extent(2), COMMON_SPECIES::NSPECIES));
  for (int32_t k = 2; k <= grids; ++k) {
    for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) R(i, k, run) = R(i, 1, run);
  }
}

}  // namespace

// The exchange sets the stop and returns the old value in one atomic step, so of several runs
// refused together only the one that found 0 shows its message.
void CLAVSIM_REFUSE(const std::string& text) {
  if (COMMON_UNCLASSIFIED::STOPWANTED.exchange(1) == 0) {
    brunvel::CoreMessageShow(brunvel::PromptIcon::Error, text, kRefusalCaption);
  }
}

void CLAVSIM_SERIAL(const int32_t& nSpacings, const double* dr, const int32_t& nScans, const double* scanTime,
                    const int32_t& run) {
  // An index outside 1 to kMaxRuns returns quietly, before it can index a record and without being
  // counted as a call.
  if (run < 1 || run > brunvel::kMaxRuns) return;
  ClaverieState& st = brunvel::ClaverieThreadState();
  CLAVSIMCALLS.fetch_add(1, std::memory_order_relaxed);
  if (const std::string fault = SettingsFault(nScans, run); !fault.empty()) {
    CLAVSIM_REFUSE(fault);
    return;
  }
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  ContextBind(st, run);
  try {
    // Two rows more than the grid points, matching CM's rows 0 and n + 1 around points 1 to n.
    // With 500 points and 3 species the array holds 502 × 3 = 1506 values.
    st.cnewRows = n + 2;
    st.CNEW.assign(static_cast<size_t>(st.cnewRows) * static_cast<size_t>(nSpecies), 0.0);
  } catch (const std::bad_alloc&) {
    ALLOCSTATUS_CHECK(1, 99);
    return;
  }
  CLAVSIM_SUBS::DEBUGRADIITABLE(n);
  st.ctx.debugRadii = CLAVSIM_SUBS::DebugRadiiWithin(n);
  StartLine();

  // Clears the rows on either side of the grid for every possible species, not just those of the
  // model.
  for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) {
    CLAVERIEINFO::CM(0, s, run) = 0.0;
    CLAVERIEINFO::CM(n + 1, s, run) = 0.0;
  }
  // A private copy, because the shift below must not change the caller's times.
  st.TSCAN.assign(scanTime, scanTime + nScans);
  st.t0 = 0.0;
  if (RUNINFO::SBSTART(run) != 0) {
    // A synthetic-boundary run starts at its I-scan; a simulation's scan
    // times count from there.
    if (!CLAVSIM_SUBS::SBCONCINIT(run)) return;
    st.t0 = CLAVERIEINFO::SBTIME(run);
    // With SBTIME at 300 s, simulated scans at 600 and 1200 s become 900 and 1500 s. Outside a
    // simulation the times are used as given.
    if (FITINFO::SIMULATION != 0) {
      for (double& t : st.TSCAN) t += st.t0;
    }
  } else {
    for (int32_t s = 1; s <= nSpecies; ++s) {
      const double* conc = &COMMON_CONCENTRATIONL::CONC(1, s, run);
      std::copy(conc, conc + n, &CLAVERIEINFO::CM(1, s, run));
    }
  }
  // The clock is set to 0 for this call alone; the run's true start time is put in place below.
  // TAVG is in kelvin, so 293.15 is passed as 20 °C.
  if (RUNINFO::ISMULTIWL(run) != 0 && FITINFO::SIMULATION != 0) {
    st.ctx.t = 0.0;
    SIMOUTPUT("INIT", st.ctx.iTime, st.ctx.t, RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius, RUNINFO::OMEGASQ(run), RUNINFO::RPM(run),
              nScans, st.TSCAN.data(), run, n);
  }
  GridBuild(st, nSpacings, dr, run);
  // Read once, so the header and the closing rows follow the same setting. The header prints CM at
  // the first point and therefore has to wait for the loading above.
  const bool signalListed = CLAVERIEINFO::DEBUGOUTPUTENABLED(kSignalBySpeciesOutput) != 0;
  if (signalListed) CLAVSIM_SUBS::ClavSimSignalHeaderWrite(run);
  CLAVSIM_SUBS::DiagnosticsRunStart(st);

  st.ctx.t = st.t0;
  CLAVERIEINFO::TRUN(run) = st.t0;
  st.ctx.dt = FITINFO::CLAVDTINITIAL;
  CLAVERIEINFO::DTRUN(run) = FITINFO::CLAVDTINITIAL;
  st.NHALVETIMESTEP = 0;
  st.NBADSTEPS = 0;
  // The run's fraction limit made absolute: a fraction of 0.001 with a total of 2.0 gives 0.002.
  st.cabs = CLAVERIEINFO::CONCFRACLIMIT * COMMON_CONCENTRATIONL::CTOT(run);
  st.NSCANSCLAV = nScans;
  st.TSCANPREV = 0.0;
  // A run without scans is allowed, and back() on an empty list is undefined, hence the zero.
  st.TSCANLAST = nScans >= 1 ? st.TSCAN.back() : 0.0;
  // Integer division puts this a tenth of the grid before its end: 450 for 500 points, but n
  // itself below 10 points.
  st.i0 = n - n / 10;
  // Relaxed order is enough for progress figures, as no other data is published through them.
  CLAVPROGRESS::RUN.store(run, std::memory_order_relaxed);
  CLAVPROGRESS::SCANSINRUN.store(nScans, std::memory_order_relaxed);
  CLAVPROGRESS::RUNDURATION.store(st.TSCANLAST, std::memory_order_relaxed);

  for (int32_t iScan = 1; iScan <= nScans; ++iScan) {
    st.ctx.iTime = iScan;
    // The list counts from 0 and scans from 1, so scan 3 takes entries 1 and 2. Scan 1 keeps the
    // zero set before the loop.
    if (iScan >= 2) st.TSCANPREV = st.TSCAN[static_cast<size_t>(iScan) - 2];
    st.TSCANNEXT = st.TSCAN[static_cast<size_t>(iScan) - 1];
    CLAVPROGRESS::SCANSDONE.store(iScan - 1, std::memory_order_relaxed);
    CLAVPROGRESS::PREVSCANTIME.store(st.TSCANPREV, std::memory_order_relaxed);
    CLAVPROGRESS::NEXTSCANTIME.store(st.TSCANNEXT, std::memory_order_relaxed);
    // Every tenth scan and the last: 25 scans give lines at 10, 20 and 25.
    if (iScan % 10 == 0 || iScan == nScans) ScanLine(run, iScan, st.TSCANNEXT);
    st.NSTEPS = 0;
    CLAVSIM_SUBS::DiagnosticsScanStart(st);
    // A stopped scan is not finished or counted as done, but the per-point files of the
    // diagnostics are still written out.
    if (brunvel::ScanStepsRun(st) == brunvel::ScanOutcome::Stop) {
      CLAVSIM_SUBS::DiagnosticsRunEnd(st);
      return;
    }
    // Must come before the scan-end diagnostics, which expect the scan's signal to be stored.
    brunvel::ScanFinish(st);
    CLAVSIM_SUBS::DiagnosticsScanEnd(st);
  }
  CLAVSIM_SUBS::DiagnosticsRunEnd(st);
  CLAVPROGRESS::SCANSDONE.store(nScans, std::memory_order_relaxed);
  brunvel::RunStatisticsStore(st);
  // Placed after the loop because CM then holds the last scan's concentrations, which the rows set
  // beside that scan's signal.
  if (signalListed) CLAVSIM_SUBS::ClavSimSignalRowsWrite(run, nScans);
  if (FITINFO::SIMULATION != 0) {
    SIMOUTPUT("RUN ", st.ctx.iTime, st.ctx.t, RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius, RUNINFO::OMEGASQ(run), RUNINFO::RPM(run),
              nScans, st.TSCAN.data(), run, n);
  }
}
