// The search for one F-statistics limit between refits: the next far trial
// while no refit has passed the target, then Brent's method on the bracket.
#pragma once

#include <cstdint>
#include <span>

namespace brunvel {

// Stage 1 (no bracket yet): puts the far limit (or, outside the parameter's
// limits while those are checked, the bracket's midpoint) into the held VALUE;
// limitHit when that far limit had been tried already. Stage 2: Brent's method
// on F(v) - target from nearLimit and farLimit, each trial refitted and
// recorded, within the tries left; searchDone is then 1 and rootStatus 0
// converged, -1 not bracketed, -2 tries used up, 1 bracket collapsed outside
// the tolerance. pointStep is 0 and nPoints 1 on return.
void FSTAT_ROOTSEARCH(int32_t& limitHit, int32_t& searchDone, int32_t& rootStatus, double& pointStep,
                      int32_t& nPoints, std::span<double> x, std::span<double> y);

}  // namespace brunvel
