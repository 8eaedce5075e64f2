// The per-run statistics of the velocity-run simulation shown in the
// simulation window, and the simulated time and step of the calling thread.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace CLAVERIEINFO {

// One run's statistics: computing seconds of its latest simulation, the run
// number, and the counters ClSteps, Retries, Retried, Good (accepted kinetic
// integrator steps) and Bad (rejected ones), in that order. The objective
// clears Good and Bad before each simulation; the kinetics add to them from
// several threads with atomic additions.
struct RUNSIMSTATSTYPE {
  double SECONDS = 0.0;
  int32_t RUN = 0;
  brunvel::FixedArray<int32_t, brunvel::Dim1(5)> COUNTERS;
};
inline constexpr int32_t kRunStatGood = 4;
inline constexpr int32_t kRunStatBad = 5;

// The simulation window names it CLAVRUNPROGRESS.
inline brunvel::FixedArray<RUNSIMSTATSTYPE, brunvel::Dim1(brunvel::kMaxRuns)> RUNSIMSTATS;

// The calling thread's simulated time and time step (s), written by the run
// simulation before each step and by the concentration time course; the
// kinetics only print them in their traces.
inline thread_local double CLAVTIME = 0.0;
inline thread_local double CLAVDT = 0.0;

}  // namespace CLAVERIEINFO
