// The synthetic-boundary loading of a velocity run: its starting distribution
// on the run's grid from a scan of its data, a separate scan file or a
// concentrations file, documented in the general log.
#pragma once

#include <cstdint>

namespace CLAVSIM_SUBS {

// Builds CM(1..NRADII, 1..NSPECIES, run) in g/L from the run's source
// (RUNINFO::SBSCAN: n ≥ 1 scan n of the data, −3 a concentrations file, any
// other value a scan file at RUNINFO::SYNBNDYINITPATH), a signal shared among
// the components in the ratios RUNINFO::SBFRACTION, and sets the run's start
// time SBTIME: from a scan file its ω²t over ω², 0 for a concentrations file
// (a scan of the data had its time set by the fit's data read). Returns false
// when the run cannot be loaded (a file that cannot be read, a scan of more
// than 9999 points, a scan of the data in a simulation): the reason has been
// shown once for the evaluation, STOPWANTED is set and CM is unchanged.
bool SBCONCINIT(const int32_t& run);

// idx(1..n): n grid indices spread from 1 to NRADII.
void RADIALINDEXSPREAD(int32_t* idx, int32_t n);

}  // namespace CLAVSIM_SUBS
