// LAMMSOLVERUN: the velocity-run branch of developer option 25, which hands a
// run to the external Lamm-equation solver in place of the Claverie simulation
// and turns its profiles into the run's signals and simulation output.
#pragma once

#include <cstdint>

namespace CLAVSIM_SUBS {

// tempC the run's temperature, °C; omSq its ω²; scanTime(1..nScans) its scan
// times. A solver failure or stop is shown to the user and leaves the run's
// signals as they were; STOPWANTED is not raised by it.
void LAMMSOLVERUN(const double& tempC, const double& omSq, const double& rpm, const int32_t& nScans,
                  const double* scanTime, const int32_t& run);

}  // namespace CLAVSIM_SUBS
