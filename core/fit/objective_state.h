// The objective's own module data: the limits switch, the fit's start time,
// the per-run temperatures in degrees Celsius, the progress kind the fit
// screen shows, and the test hook that replaces a run's simulation.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace OBJECTIVE {

// Non-zero: every evaluation checks the point against PARAMLIMITS. The fit
// driver and the F-statistics search set it; nothing clears it.
inline int32_t PARAMLIMITCHECK = 0;
// Calendar time in seconds at which the fit started (set by the fit driver).
inline int64_t FITSTARTTIME = 0;
// TAVG of each run minus 273.15, stored before each simulation.
inline brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxRuns)> TAVGCELSIUS;
// EQUILIBRIUMFIT as of the latest simulation; the fit screen's timer picks
// its progress counter by it.
inline std::atomic<int32_t> PROGRESSEQUILIBRIUM{0};

// For tests: when set, it stands in for the simulator of every run, filling
// the run's calculated values (SIM for velocity, SCANSEQHAT for equilibrium
// runs) from the point x of the minimiser. Called from the objective's
// parallel loop, one run per call.
using RunSimulation = std::function<void(int32_t run, std::span<const double> x)>;
inline RunSimulation RUNSIMULATIONHOOK;

}  // namespace OBJECTIVE
