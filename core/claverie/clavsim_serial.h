// The simulation of one sedimentation-velocity run by the Claverie
// finite-element method: the Lamm equation of every species integrated on the
// run's radial grid, the reactions advanced after every step, and the
// concentrations and calculated signal of every scan left in CM, CONC and SIM.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Calls of CLAVSIM_SERIAL since the program started; not reset at a job's start.
inline std::atomic<int64_t> CLAVSIMCALLS{0};

// Simulates run `run` (1..32) over its nScans scans at scanTime(1..nScans)
// (scanTime[0..]); nSpacings regions of spacing dr(1..3) (DR(1, run) onward).
// Called by the objective once per velocity run and evaluation, possibly on
// several threads at once (one run each), after the grid SIMRADIUS(·, 1, run),
// the species parameters and CONC are set. A stop (STOPWANTED) ends the run
// with no further scan or end-of-run output.
void CLAVSIM_SERIAL(const int32_t& nSpacings, const double* dr, const int32_t& nScans, const double* scanTime,
                    const int32_t& run);

// Ends every run of the evaluation with one message (none when a stop is
// already under way, so parallel runs do not repeat it).
void CLAVSIM_REFUSE(const std::string& text);
