// Synthetic test data (SIMTESTDATA, developer option 6): in place of a run's
// simulation, signals that encode run, scan and radial point, written as scan
// files with the simulation information file.
#pragma once

#include <cstdint>

// For scans k = 1..nScans of run `run` (scanTimes(k) in scanTimes[k - 1]):
// the simulated signal SimulatedSignal()(i, 1, k, run) = (run - 1) x 10^7 +
// (k - 1) x 10^4 + (i - 1), then the information file (at scan 1) and the scan file of the scan. nScans below
// 1 does nothing.
void SIMTESTDATA(const int32_t& nScans, const double* scanTimes, const int32_t& run);
