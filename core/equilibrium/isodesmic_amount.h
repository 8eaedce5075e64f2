// The amount of an isodesmic self-association in the cell for a trial
// meniscus monomer concentration, and the work arrays of that search.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// Sizes CMONOMERPOINT, NONIDEALPOINT and CTOTALPOINT as nPoints × nRuns
// (a negative count counts as 0), releasing them first where allocated.
// Run once per evaluation, before runs are simulated in parallel.
void ISODESMICARRAYS_ALLOCATE(const int32_t& nPoints, const int32_t& nRuns);
void ISODESMICARRAYS_FREE();

// Solves the non-ideal monomer at every point IRADFIRST..IRADLAST of run iRun
// for the meniscus monomer cTrial, forms the totals c1/(1 − K·c1)² and
// AMOUNTINTEGRAL(iRun) = ∫ r·c_total dr. flag: in, the trace request of the
// first point; out, 0, the solver's failure code at a point (then no totals
// and no integral), or 9 where K·c1 ≥ 1 (the totals stop there, the integral
// is still formed). CONCEQ(1, iRun) is restored after a complete call.
void ISODESMICAMOUNT(const int32_t& iRun, const double& cTrial, int32_t& flag);

}  // namespace EQUILIBRIUMRUNSIMULATE
