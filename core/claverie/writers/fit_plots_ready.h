// The words that tell the fit screen the core has curves for it: the
// calculated curves of a fit or calculator (COMMON_UNCLASSIFIED::CONCTREADY)
// and a simulation's scan buffers (SIMPLOTDATA::SIMPLOTREADY). The fit thread
// sets them once the data are written. They are withdrawn when a fit starts,
// before any data of the new fit exist, and when the fit screen closes,
// before the arrays they guard are freed, so a paint never reads data that
// are gone or belong to the fit before.
#pragma once

namespace brunvel {

// Withdraws both words; only while no fit thread runs.
void FitPlotsReadyWithdraw();

}  // namespace brunvel
