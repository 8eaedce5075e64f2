// The developer diagnostics of a velocity-run simulation, called at fixed
// moments of the run: each writes the debug outputs switched on for that
// moment to their units (and debug output 5 to its per-point files beside the
// control file). They only read the simulation's state, so a run is the same
// with any of them on.
#pragma once

#include <cstdint>

namespace brunvel {
struct ClaverieState;
}

namespace CLAVSIM_SUBS {

// Entry, once the grid and the loading are in place: outputs 1, 5, 10, 16, 18.
void DiagnosticsRunStart(brunvel::ClaverieState& st);
// Start of each scan: output 5; end of each scan (its signal stored): 10, and
// the per-point files of 5 brought up to date.
void DiagnosticsScanStart(brunvel::ClaverieState& st);
void DiagnosticsScanEnd(brunvel::ClaverieState& st);
// Each step, once the totals of the step are set: 6 and 24, and the start of
// the step kept for output 2.
void DiagnosticsStepStart(brunvel::ClaverieState& st);
// Each species' solution of a step: 2 (its arrays kept), 7, 12 (under lock C),
// 13, 16, 19. parallel is GCALC's report of parallel work.
void DiagnosticsSpeciesStep(brunvel::ClaverieState& st, int32_t species, int32_t parallel);
// An attempt that failed the base check: output 17.
void DiagnosticsFailedAttempt(const brunvel::ClaverieState& st);
// The step accepted, before any kinetics: the negative check of output 2 (stage 1).
void DiagnosticsStepAccepted(brunvel::ClaverieState& st);
// Around the kinetic step of interval dt: 1, 5, 7, 9 before; 5, 7 and the
// negative check (stage 2) after.
void DiagnosticsBeforeKinetics(brunvel::ClaverieState& st, double dt);
void DiagnosticsAfterKinetics(brunvel::ClaverieState& st, double dt);
// The clock advanced: one record to each per-point file of output 5.
void DiagnosticsStepDone(brunvel::ClaverieState& st);
// The run's end: the per-point files of output 5 written out.
void DiagnosticsRunEnd(brunvel::ClaverieState& st);

}  // namespace CLAVSIM_SUBS
