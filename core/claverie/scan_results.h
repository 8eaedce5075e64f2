// What a velocity-run simulation does at the end of each scan segment and
// scan: the calculated signal, the scan-pair store, the simulation output,
// the run's concentration record and its step statistics.
#pragma once

#include <cstdint>

#include "core/claverie/claverie_state.h"

namespace brunvel {

// The signal of segment k of scan st.ctx.iTime: on the master grid when every
// species has a grid of its own; column k of a multi-wavelength run; every
// wavelength column of an ordinary run.
void SegmentSignalStore(ClaverieState& st, int32_t segment, bool multiWavelength);

// After the last segment of the scan: DCDTSAVE, the "SCAN" output of a
// simulation, CONC = CM for the run, and the steps of the scan counted.
void ScanFinish(ClaverieState& st);

// After the last scan: the run's halving and bad-step counts.
void RunStatisticsStore(const ClaverieState& st);

}  // namespace brunvel
