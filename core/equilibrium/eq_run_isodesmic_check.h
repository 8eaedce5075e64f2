// The general-log check of an isodesmic run after its iteration: the n-mer
// concentrations at the debug points, every component's amount found in the
// cell beside the amount loaded, and the profile against the concentration
// its non-ideal Boltzmann relation gives back.
#pragma once

#include <cstdint>

#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

// Writes the check of run iRun to the general log; sets RCURRENT (the solve
// radius) of the run to each listed point in turn.
void EqRunIsodesmicCheckWrite(int32_t iRun, EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
