// The plot buffers of a running simulation and their refresh after every
// simulated scan (SIMPLOTUPDATE): the calculated signal of the scan (and of
// the scan before) of every run, its y range and the meniscus of each run.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace SIMPLOTDATA {

inline constexpr int32_t kPlotPoints = 10000;
using brunvel::Dim1;
using brunvel::FixedArray;

// The running simulation's plot.
struct SimulationPlotRecords {
  // Written on the fit thread; the main window reads them after the fit-status
  // post with code 1, once SIMPLOTREADY (stored with release after them) is 1.
  FixedArray<float, Dim1(kPlotPoints), Dim1(brunvel::kMaxRuns)> SIMPLOTSCAN;      // current scan
  FixedArray<float, Dim1(kPlotPoints), Dim1(brunvel::kMaxRuns)> SIMPLOTPREVSCAN;  // the scan before (velocity)
  FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> SIMPLOTYMIN;
  FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> SIMPLOTYMAX;
  FixedArray<float, Dim1(brunvel::kMaxRuns)> SIMPLOTXMIN;  // each run's own meniscus, cm
  std::atomic<int32_t> SIMPLOTREADY{0};
};
inline constinit SimulationPlotRecords theSimulationPlotRecords{};
inline const bool theSimulationPlotRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSimulationPlotRecords); });
inline auto& SIMPLOTSCAN = theSimulationPlotRecords.SIMPLOTSCAN;
inline auto& SIMPLOTPREVSCAN = theSimulationPlotRecords.SIMPLOTPREVSCAN;
inline auto& SIMPLOTYMIN = theSimulationPlotRecords.SIMPLOTYMIN;
inline auto& SIMPLOTYMAX = theSimulationPlotRecords.SIMPLOTYMAX;
inline auto& SIMPLOTXMIN = theSimulationPlotRecords.SIMPLOTXMIN;
inline auto& SIMPLOTREADY = theSimulationPlotRecords.SIMPLOTREADY;

}  // namespace SIMPLOTDATA

// Copies the first wavelength's signal SCANSEQHAT of scan `scan` over each
// run's fitted points NSTART..NCUTOFF into the buffers (for a velocity run
// from scan 2 on, the previous scan into SIMPLOTPREVSCAN), sets each run's y
// range over both buffers, its upper end cut at 2 x the largest first-wavelength
// extinction coefficient x CTOT, then marks the buffers ready and posts the
// fit-status progress (1, 0).
void SIMPLOTUPDATE(const int32_t& scan);
