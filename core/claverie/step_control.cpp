// The time loop of one scan: segments, step-size control and recovery.
#include "core/claverie/step_control.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/claverie/clavsim_diagnostics.h"
#include "core/claverie/concentration_trace.h"
#include "core/claverie/scan_results.h"
#include "core/claverie/status_line.h"
#include "core/claverie/time_step.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

constexpr const char* kGiveUpCaption = "Unable to complete Claverie simulation";

// Holds the thread while the pause word asks for it; false when a stop comes meanwhile.
bool PauseWait() {
  while (OBJECTIVE::SIMPAUSE.load(std::memory_order_relaxed) != -1) {
    if (COMMON_UNCLASSIFIED::StopWanted()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void ProgressLine(const ClaverieState& st, int32_t stepsAtDt) {
  StatusLine3Rewrite(
      86, FortranWrite("(I7,' t = ',ES14.7,'  dt = ',ES14.7,'  Steps this dt = ',I0,"
                       "'  Retried/s = ',I0,'/',I0)",
                       st.NSTEPS, st.ctx.t, st.ctx.dt, st.NSTEPS - stepsAtDt, st.NBADSTEPS, st.NHALVETIMESTEP));
}

void ProgressWords(const ClaverieState& st, int32_t stepsAtDt) {
  CLAVPROGRESS::SIMTIME.store(st.ctx.t, std::memory_order_relaxed);
  CLAVPROGRESS::TIMESTEP.store(st.ctx.dt, std::memory_order_relaxed);
  CLAVPROGRESS::STEPSATDT.store(st.NSTEPS - stepsAtDt, std::memory_order_relaxed);
}

// The number of segments of the scan, and whether they are wavelength entries.
int32_t SegmentCount(int32_t run, bool& multiWavelength) {
  const auto& list = RUNINFO::RUNRECORDS;
  multiWavelength = RUNINFO::ISMULTIWL(run) != 0 && list.allocated() && run <= list.extent(2);
  return multiWavelength ? static_cast<int32_t>(list.extent(1)) : 1;
}

}  // namespace

std::string GiveUpText(int32_t run, int32_t scan, double dt, double t, int32_t steps, double dtFirst, int32_t halvings,
                       int32_t badSteps, int32_t runHalvings) {
  return FortranWrite("('Run ',I0,' Scan ',I0,'. Step dt = ',ES14.5,'  time = ',F12.5,'  steps = ',I0)", run, scan, dt,
                      t, steps) +
         "\n\n" +
         FortranWrite("('Original dt  = ',ES14.5,'  Halvings = ',I0,'  Overall bad steps = ',I0,'  Halvings = ',I0)",
                      dtFirst, halvings, badSteps, runHalvings);
}

ScanOutcome ScanStepsRun(ClaverieState& st) {
  const int32_t run = st.ctx.run;
  const int32_t iScan = st.ctx.iTime;
  double& t = st.ctx.t;
  double& dt = st.ctx.dt;
  double dtPrev = dt - 1.0;
  int32_t stepsAtDt = 0;
  double offsetSum = 0.0;
  st.NSTEPS = 0;
  st.TSEGEND = 0.0;
  bool multiWavelength = false;
  const int32_t segments = SegmentCount(run, multiWavelength);

  for (int32_t k = 1; k <= segments; ++k) {
    st.TSEGPREV = st.TSEGEND;
    st.TSEGEND = st.TSCAN[static_cast<size_t>(iScan) - 1] + offsetSum;
    if (multiWavelength) {
      const RUNINFO::RUNRECORDTYPE& entry = RUNINFO::RUNRECORDS(k, run);
      offsetSum += static_cast<double>(entry.DELAY0) + static_cast<double>(entry.DELAY1);
    }
    while (t < st.TSEGEND) {
      if (COMMON_UNCLASSIFIED::StopWanted() || !PauseWait()) return ScanOutcome::Stop;
      if (dtPrev != dt) stepsAtDt = st.NSTEPS;
      dtPrev = dt;
      dt = std::min(dt, st.TSEGEND - t);
      CLAVERIEINFO::DTRUN(run) = dt;
      bool held = dt != dtPrev;
      ++st.NSTEPS;
      if ((st.NSTEPS + st.NBADSTEPS) % 10 == 0) ProgressLine(st, stepsAtDt);
      ProgressWords(st, stepsAtDt);

      if (CLAVERIEINFO::DEBUGOUTPUTENABLED(CLAVSIM_SUBS::kConcentrationTraceOutput) != 0)
        CLAVSIM_SUBS::SHOWCONCSATTIME(run, "before time step");
      StepTotals(st);
      CLAVSIM_SUBS::DiagnosticsStepStart(st);
      const double dtFirst = dt;
      const int32_t attempts = std::max(CLAVERIEINFO::NTIMESTEPTRIES, 0) + 1;
      bool changeNoted = false;
      double dtUsed = dt;
      for (int32_t attempt = 1;; ++attempt) {
        dtUsed = dt;
        BadPoint bad;
        const AttemptResult result = StepAttempt(st, attempt == attempts, held, changeNoted, bad);
        if (result == AttemptResult::Stop) return ScanOutcome::Stop;
        if (result == AttemptResult::Good) break;
        CLAVSIM_SUBS::DiagnosticsFailedAttempt(st);
        dt *= 0.5;
        ++st.NHALVETIMESTEP;
        CLAVERIEINFO::DTRUN(run) = dt;
        held = true;
        if (!changeNoted && FITINFO::GNLOG != 0) {
          UNITTABLE::GeneralLogWrite(
              FortranWrite("('testFailed: ','t = ',F11.4,' dt = ',F11.6,' ispecies = ',I3,"
                           "' iRBad = ',I6,' c = ',ES23.15)",
                           t, dt, bad.species, bad.index, bad.concentration));
          changeNoted = true;
        }
        if (attempt == 1) {
          --st.NSTEPS;
          ++st.NBADSTEPS;
        }
        // A stop that came meanwhile ends the run at once: the attempt may
        // have skipped species, so it is not accepted, and no box is shown.
        if (COMMON_UNCLASSIFIED::StopWanted()) return ScanOutcome::Stop;
        if (attempt < attempts) continue;
        // Every allowed halving failed.
        if (CLAVERIEINFO::NEGATIVECONTINUE != 0) {
          // The halvings found no good step, so the step goes on at its
          // first size: a step accepted at its smallest size would cover a
          // fraction of the remaining interval each time and never reach the
          // segment end.
          dt = dtFirst;
          dtUsed = dtFirst;
          if (StepAttempt(st, true, held, changeNoted, bad) == AttemptResult::Stop) return ScanOutcome::Stop;
          break;
        }
        CoreMessageShow(PromptIcon::None,
                        GiveUpText(run, iScan, dt, t, st.NSTEPS, dtFirst, attempt, st.NBADSTEPS, st.NHALVETIMESTEP),
                        kGiveUpCaption);
        COMMON_UNCLASSIFIED::STOPWANTED.store(1);
        break;
      }
      // The profiles of the accepted attempt belong to the interval it was
      // computed over, so the reactions and the clock advance by that interval.
      StepAccept(st, dtUsed);
      const double before = t;
      t += dtUsed;
      // A remainder below the clock's resolution ends the segment.
      if (t == before) t = st.TSEGEND;
      CLAVERIEINFO::TRUN(run) = t;
      CLAVSIM_SUBS::DiagnosticsStepDone(st);
      dt = dtPrev;
      CLAVERIEINFO::DTRUN(run) = dtPrev;
      if (COMMON_UNCLASSIFIED::StopWanted()) return ScanOutcome::Stop;
      if (!held) {
        if (iScan <= 1) {
          if (st.NSCANSCLAV == 1 || dt < st.TSCAN[1] - st.TSEGEND) dt *= CLAVERIEINFO::DTCHANGE0;
        } else if (dt < st.TSEGEND - st.TSEGPREV) {
          dt *= CLAVERIEINFO::DTCHANGE1;
        }
        CLAVERIEINFO::DTRUN(run) = dt;
      }
    }
    SegmentSignalStore(st, k, multiWavelength);
  }
  return ScanOutcome::Done;
}

}  // namespace brunvel
