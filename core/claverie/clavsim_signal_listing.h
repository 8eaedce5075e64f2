// The signal-by-species listing of a velocity run (debug output 23): the run's
// species at its start, and at its end the signal and each species' share of
// it at 20 grid points.
#pragma once

#include <cstdint>

namespace CLAVSIM_SUBS {

// The run's line, its species (s, D and the concentration at the first grid
// point) and the column heads, written whole under lock A.
void ClavSimSignalHeaderWrite(int32_t run);

// For 20 grid points (three at each end, fourteen between): radius, the last
// scan's first-wavelength signal and per species its concentration,
// extinction and their product, written whole under lock B. Nothing when the
// run has no scan or its signal has no room.
void ClavSimSignalRowsWrite(int32_t run, int32_t nScans);

}  // namespace CLAVSIM_SUBS
