// The end of a segment, of a scan and of a run of a velocity-run simulation.
#include "core/claverie/scan_results.h"

#include <algorithm>

#include "core/claverie/clavsim_subs.h"
#include "core/claverie/master_grid_signal.h"
#include "core/claverie/scan_signal.h"
#include "core/claverie/simulation_output.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"

namespace brunvel {

// Moves the results of a velocity run from the solver's working records to those that outlive a
// step, at three moments. At a segment's end the signal is stored, at a scan's end the scan goes
// to the output and CM is copied to CONC, and at the run's end the step counters are stored. Run
// and scan are read from st.ctx, so it must still describe the scan just finished.
void SegmentSignalStore(ClaverieState& st, int32_t segment, bool multiWavelength) {
  const int32_t run = st.ctx.run;
  const int32_t iScan = st.ctx.iTime;
  if (CLAVERIEINFO::VARIABLEGRID != 0) {
    CLAVERIEGRIDMODULE::GRIDMASTERINTERPOLATE(run, iScan);
  } else if (multiWavelength) {
    SignalColumnStore(run, iScan, segment);
  } else {
    // A count of 0, given when the signal arrays lack room, skips the loop and stores nothing.
    const int32_t columns = SignalColumns(run, iScan);
    for (int32_t w = 1; w <= columns; ++w) SignalColumnStore(run, iScan, w);
  }
}

void ScanFinish(ClaverieState& st) {
  const int32_t run = st.ctx.run;
  const int32_t iScan = st.ctx.iTime;
  const int32_t n = CLAVERIEINFO::NRADII;
  CLAVSIM_SUBS::DCDTSAVE(run, iScan);
  if (FITINFO::SIMULATION != 0) {
    SIMOUTPUT("SCAN", iScan, st.ctx.t, RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius, RUNINFO::OMEGASQ(run), RUNINFO::RPM(run),
              RUNINFO::NSCANS(run), st.TSCAN.data(), run, n);
  }
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    const double* cm = &CLAVERIEINFO::CM(1, s, run);
    std::copy(cm, cm + n, &COMMON_CONCENTRATIONL::CONC(1, s, run));
  }
  // Adds to the run's total, so st.NSTEPS must hold this scan's steps alone; RunStatisticsStore
  // overwrites its counters and so needs totals for the run.
  OBJECTIVE::RunSimStats(run).STEPS.fetch_add(st.NSTEPS, std::memory_order_relaxed);
}

void RunStatisticsStore(const ClaverieState& st) {
  OBJECTIVE::RUNSIMSTATSTYPE& stats = OBJECTIVE::RunSimStats(st.ctx.run);
  stats.HALVINGS.store(st.NHALVETIMESTEP, std::memory_order_relaxed);
  stats.BADSTEPS.store(st.NBADSTEPS, std::memory_order_relaxed);
}

}  // namespace brunvel
