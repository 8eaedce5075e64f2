// The plot buffers of a running simulation and their refresh after every
// simulated scan (SIMPLOTUPDATE): the calculated signal of the scan (and of
// the scan before) of every run, its y range and the meniscus of each run.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace SIMPLOTDATA {

inline constexpr int32_t kPlotPoints = 10000;
using brunvel::Dim1;
using brunvel::FixedArray;

// Written on the fit thread; the main window reads them after the fit-status
// post with code 1, once SIMPLOTREADY (stored with release after them) is 1.
inline FixedArray<float, Dim1(kPlotPoints), Dim1(brunvel::kMaxRuns)> SIMPLOTSCAN;      // current scan
inline FixedArray<float, Dim1(kPlotPoints), Dim1(brunvel::kMaxRuns)> SIMPLOTPREVSCAN;  // the scan before (velocity)
inline FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> SIMPLOTYMIN;
inline FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> SIMPLOTYMAX;
inline FixedArray<float, Dim1(brunvel::kMaxRuns)> SIMPLOTXMIN;  // each run's own meniscus, cm
inline std::atomic<int32_t> SIMPLOTREADY{0};

}  // namespace SIMPLOTDATA

// Copies the first wavelength's signal SCANSEQHAT of scan `scan` over each
// run's fitted points NSTART..NCUTOFF into the buffers (for a velocity run
// from scan 2 on, the previous scan into SIMPLOTPREVSCAN), sets each run's y
// range over both buffers, its upper end cut at 2 x the largest first-wavelength
// extinction coefficient x CTOT, then marks the buffers ready and posts the
// fit-status progress (1, 0).
void SIMPLOTUPDATE(const int32_t& scan);
