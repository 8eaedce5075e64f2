// What the goodness-of-fit objective shares with the run simulations it calls:
// the grids of the runs, the pause word and each run's step statistics.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace OBJECTIVE {

// The statistics of a run's latest simulation. Each run's record is written
// by the thread simulating it; the fit screen's timer reads it without a lock.
struct RUNSIMSTATSTYPE {
  std::atomic<double> SECONDS{0.0};  // processor seconds of the simulation
  std::atomic<int32_t> RUN{0};
  std::atomic<int32_t> STEPS{0};     // accepted time steps over all scans
  std::atomic<int32_t> HALVINGS{0};  // step halvings
  std::atomic<int32_t> BADSTEPS{0};  // steps that needed at least one halving
  std::atomic<int32_t> GOOD{0};
  std::atomic<int32_t> BAD{0};
};

struct ObjectiveRecords {
  // Radius of each grid point (point, grid, run), cm; grid k > 1 exists only
  // when every species has a grid of its own. Allocated per fit.
  brunvel::AllocatableArray<double, 3> SIMRADIUS;
  // −1 lets the velocity simulation run; any other value holds it before its
  // next time step. Written by the objective and the interface.
  std::atomic<int32_t> SIMPAUSE{-1};
  RUNSIMSTATSTYPE RUNSIMSTATS[brunvel::kMaxRuns];
};
inline constinit ObjectiveRecords theObjectiveRecords{};
inline const bool theObjectiveRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theObjectiveRecords); });
// The module's names, each a field of theObjectiveRecords.
inline auto& SIMRADIUS = theObjectiveRecords.SIMRADIUS;
inline auto& SIMPAUSE = theObjectiveRecords.SIMPAUSE;
inline auto& RUNSIMSTATS = theObjectiveRecords.RUNSIMSTATS;

// RUNSIMSTATS of run 1..32.
inline RUNSIMSTATSTYPE& RunSimStats(int32_t run) { return RUNSIMSTATS[run - 1]; }

}  // namespace OBJECTIVE
