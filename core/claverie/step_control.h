// The time steps of one scan of a velocity-run simulation: the scan split
// into segments (one per wavelength entry of a multi-wavelength run, else
// one), every segment ending exactly at its end time, the step growing while
// the profiles change slowly, a failed step repeated with half the step, and
// the simulation continued or stopped when every allowed halving failed.
#pragma once

#include <cstdint>
#include <string>

#include "core/claverie/claverie_state.h"

namespace brunvel {

enum class ScanOutcome { Done, Stop };

// Runs the segments of scan st.ctx.iTime from st.ctx.t, finishing each
// segment's signal. Stop when the simulation is to end (no further output).
ScanOutcome ScanStepsRun(ClaverieState& st);

// The text of the box shown when a step stays bad through every halving.
std::string GiveUpText(int32_t run, int32_t scan, double dt, double t, int32_t steps, double dtFirst, int32_t halvings,
                       int32_t badSteps, int32_t runHalvings);

}  // namespace brunvel
