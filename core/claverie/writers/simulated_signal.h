// Where a simulation leaves the signal it computed, by the kind of run.
#pragma once

#include "core/data/numerics/arrays.h"

namespace brunvel {

// (point, wavelength, scan, run): the simulated signal the output writers and
// the simulation plot read. A velocity run keeps it in SIM, on the simulation
// grid; an equilibrium run in SCANSEQHAT. Only the array of the running kind
// is allocated.
AllocatableArray<double, 4>& SimulatedSignal();

}  // namespace brunvel
