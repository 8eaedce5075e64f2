// The core's records of a small simulated dimer (A + A = B, molar mass and s
// per species) whose control file is /runs/sim.ctl: the run the simulation
// information file's tests write and read.
#pragma once

namespace brunvel::testing {

void DimerModelRecordsSet();

}  // namespace brunvel::testing
