// The reaction calculator: brings one run's loading mixture to chemical
// equilibrium at a single point before the run is simulated, and is the
// entry of the kinetic calculator.
#pragma once

#include <cstdint>

// Equilibration statuses of REACTIONCALC.
inline constexpr int32_t kReactionCalcOk = 0;
inline constexpr int32_t kReactionCalcMinStepExceeded = 1;    // no halving of the smallest step left
inline constexpr int32_t kReactionCalcStepLimitExceeded = 2;  // no doubling of the step limit left
inline constexpr int32_t kReactionCalcNotFinite = 3;          // a concentration became a non-number
inline constexpr int32_t kReactionCalcInputUnusable = 4;      // calculator: a molar mass or start unusable

// Integrates CONCLOAD(·, run) with the kinetics step (equilibrium forms
// promoted) in growing time steps until no species changes by more than
// EQUILMAXCHG in one step, and leaves the result in CONCINIT(·, run).
// Outside calculator mode the loading concentrations of species that are no
// component are set to 0 first. With produce non-zero the equilibration
// report is written (the output unit by `units`: 0 g/L, 1 mol/L, 2 scan
// units); steps are then rejected and shortened when a species changes by
// more than STEPCHGLIMIT. Integrator failures are recovered by halving the
// smallest integrator step or doubling the integrator step limit (with a
// shorter time step), as often as the KINETICS record allows in each step.
// When the step limit (100, or 10000 with the report) passes without
// equilibrium, or a concentration becomes a non-number, the user is asked
// whether to go on, told which of the two ended it; No sets STOPWANTED
// and, in calculator mode, leaves CONCTREADY unset: nothing is plotted.
// The calculator first checks that every species has a positive molar mass
// and a starting concentration of at least 0, and names the first that
// has not (status 4, nothing calculated). In calculator mode the time course
// of CONCT, the plot legends and CONCTREADY are produced too. Holds the
// calculator data's guard while it runs.
void REACTIONCALC(const int32_t& run, const int32_t& produce, const int32_t& units, int32_t& status);
