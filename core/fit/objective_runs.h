// The objective's loop over runs: each run's grid, compressibility profile,
// simulation and residual sums, run by run in parallel, combined atomically.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <span>

#include "core/data/values/core_capacities.h"

// The status word of one evaluation: 0 while it goes on; any run may store
// kObjectiveStop, after which later runs are skipped. It starts as the species
// step's status, whose stop is the same 998 (999, its failure, runs no stop tail).
inline constexpr int32_t kObjectiveStop = 998;

// What the runs of one evaluation add up to. GRAND_TOTAL_COUNT receives the
// point count. Each run keeps its own sums, added in run order afterwards, so
// the criterion of a point does not depend on which thread finished first; the
// atomic running totals serve the per-evaluation log only.
struct ObjectiveSums {
  std::atomic<double> sum{0.0};          // weighted deviation sum, as the runs finish
  std::atomic<double> weightTotal{0.0};  // sum of the weights, as the runs finish
  std::array<double, brunvel::kMaxRuns + 1> runSum{};     // by run, from 1; each written by its run's thread
  std::array<double, brunvel::kMaxRuns + 1> runWeight{};

  double OrderedSum() const { return std::accumulate(runSum.begin() + 1, runSum.end(), 0.0); }
  double OrderedWeightTotal() const { return std::accumulate(runWeight.begin() + 1, runWeight.end(), 0.0); }
};

// Simulates and scores runs 1..NRUNS, dealt out in turn (a static schedule
// of one run per chunk, up the series and down it in alternate passes) to a
// team of at most one thread per run, the processors other programs leave
// free, OMPTHREADCAP threads under developer option 32, and as many threads
// as the previous evaluation's work keeps busy (one when it is too small to
// share); what each run computes does not depend on the team. For each run: the grid
// radii SIMRADIUS(·, 1, run) from RADIALGRID_BUILD, the compressibility
// profile when needed, the run's simulation (the test hook, SIMTESTDATA under
// developer option 6, EQRUNSIM on the grid and then, unless it is a
// simulation, EQRUNSIM_DATARADII at every scan's own radii, LAMMSOLVERUN under
// option 25, else CLAVSIM_SERIAL), then unless the fit was stopped
// RESIDUALCALCULATE, the run's own criterion (FITPLOTS::RUNFITSTATISTIC,
// NO_VALUE when it has none) and the atomic additions to sums and
// GRAND_TOTAL_COUNT (1 per run in a simulation, which forms no residuals). A stop found after a simulation,
// a grid that cannot be built or a work table that cannot be had stores
// kObjectiveStop in status; runs not yet begun are then skipped.
void ObjectiveRunsEvaluate(int32_t n, std::span<const double> x, std::atomic<int32_t>& status, ObjectiveSums& sums);

// The run of turn `turn` (from 0) of the loop over runs when a team of `team`
// threads takes the turns in rotation: the runs are dealt up the series in
// one pass and down it in the next (1..T, 2T..T+1, 2T+1..3T, ...; a last
// short pass goes up), so that where run costs rise through the series every
// thread's share is nearly the same. Turns 0..runs-1 give every run once.
int32_t ObjectiveRunOfTurn(int32_t turn, int32_t team, int32_t runs);
