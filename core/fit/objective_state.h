// The objective's own module data: the limits switch, the fit's start time,
// the per-run temperatures in degrees Celsius, the progress kind the fit
// screen shows, and the test hook that replaces a run's simulation.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace OBJECTIVE {

// The objective's records of the fit in progress.
struct ObjectiveStateRecords {
  // Non-zero: every evaluation checks the point against PARAMLIMITS. The fit
  // driver and the F-statistics search set it; a job's start clears it.
  int32_t PARAMLIMITCHECK = 0;
  // Calendar time in seconds at which the fit started (set by the fit driver).
  int64_t FITSTARTTIME = 0;
  // TAVG of each run minus 273.15, stored before each simulation.
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxRuns)> TAVGCELSIUS;
};
inline ObjectiveStateRecords theObjectiveStateRecords;
inline const bool theObjectiveStateRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theObjectiveStateRecords); });
inline auto& PARAMLIMITCHECK = theObjectiveStateRecords.PARAMLIMITCHECK;
inline auto& FITSTARTTIME = theObjectiveStateRecords.FITSTARTTIME;
inline auto& TAVGCELSIUS = theObjectiveStateRecords.TAVGCELSIUS;

// EQUILIBRIUMFIT as of the latest simulation; the fit screen's timer picks
// its progress counter by it. Not reset at a job's start: a progress word the
// interface polls.
inline std::atomic<int32_t> PROGRESSEQUILIBRIUM{0};

// For tests: when set, it stands in for the simulator of every run, filling
// the run's calculated values (SIM for velocity, SCANSEQHAT for equilibrium
// runs) from the point x of the minimiser. Called from the objective's
// parallel loop, one run per call. Not reset at a job's start: the test sets
// it before it starts the job.
using RunSimulation = std::function<void(int32_t run, std::span<const double> x)>;
inline RunSimulation RUNSIMULATIONHOOK;

}  // namespace OBJECTIVE
