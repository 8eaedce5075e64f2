// The calculated signal of a scan of a velocity run: the extinction-weighted
// sum of the species' concentrations, SIM(i, column, scan, run) =
// Σ_s EXTCOEFF(s, column, run)·CM(i, s, run) at points 1..NRADII.
#pragma once

#include <cstdint>

namespace brunvel {

// Signal columns of run `run` that can be written for scan `iScan`: the run's
// NWAVELENGTHS, limited to the room SIM and EXTCOEFF have; 0 when either is
// not allocated or has no room for the grid, the scan, the species or the run.
int32_t SignalColumns(int32_t run, int32_t iScan);

// Writes signal column `column` of scan `iScan` (coefficients of the same
// column); nothing when SIM or EXTCOEFF lack room for it.
void SignalColumnStore(int32_t run, int32_t iScan, int32_t column);

}  // namespace brunvel
