// Sizing of a fit's run data: the largest scan, scan count and wavelength
// count over the runs (from the cell data files' headers, or from the
// simulation settings), the equilibrium flag, and the allocation of the
// run-data arrays, the read buffers and the caller's two work arrays.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace FITDATA {

// Capacities that the counts of the runs' files must not exceed: beyond them
// the sizing records an allocation failure and allocates nothing.
inline constexpr int32_t kMaxPointsPerScan = 10002;
inline constexpr int32_t kMaxWavelengthsPerRun = 2000;

// Statuses of a sizing that stopped before allocating anything: a header
// that could not be read (its run and the reader's code are kept below, and
// a notice names the run and its file), or counts beyond the capacities
// (recorded as an allocation failure, so the fit ends with the memory message).
inline constexpr int32_t kSummaryUnreadable = 1;
inline constexpr int32_t kBeyondCapacity = 2;
// The failure of the latest sizing.
struct FitDataSizeRecords {
  int32_t SIZINGFAILEDRUN = 0;
  int32_t SIZINGREADCODE = 0;
};
inline FitDataSizeRecords theFitDataSizeRecords;
inline const bool theFitDataSizeRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theFitDataSizeRecords); });
inline auto& SIZINGFAILEDRUN = theFitDataSizeRecords.SIZINGFAILEDRUN;
inline auto& SIZINGREADCODE = theFitDataSizeRecords.SIZINGREADCODE;

// The runs of the fit whose cell data file is the one `run` names, in
// words: "run 3", "runs 1 to 32", "runs 2, 5 and 9". A file that many runs
// name is named once, with all of them.
std::string RunsOfCellDataFile(int32_t run);

// status: 0, kSummaryUnreadable or kBeyondCapacity; fitRangePoints: the most points inside the
// range to fit of any run (left alone for a simulation); pointsPerScan:
// MAXRADII; nCurves: fitted curves per run (MAXSCANS for equilibrium data,
// else max(1, MAXSCANS / 2)); work1, work2: the caller's signal and weight
// arrays, allocated (point, scan, wavelength) as MAXRADII x MAXSCANS x
// MAXWAVELENGTHS, so that one wavelength's scans lie together.
void FITDATA_SIZE(int32_t& status, int32_t& fitRangePoints, int32_t& pointsPerScan, int32_t& nCurves,
                  brunvel::AllocatableArray<float, 3>& work1, brunvel::AllocatableArray<float, 3>& work2);

}  // namespace FITDATA
