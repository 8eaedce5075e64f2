// Integral-fringe matching: the jumps of whole fringes between interference
// scans are removed by matching each scan's mean near one radius to the scan
// after it, and undone by putting back the fringe counts the run had before.
#pragma once

#include <cstdint>
#include <vector>

namespace brunvel {

class CellScanData2;

// The largest fringe count a scan column can hold, either sign.
inline constexpr int kMaxFringeCount = 127;

// One chain of scans of column c: for k = 0..count-1, scan j = start + k*step
// (relative to stageStart) gets its fringe count raised by the rounded
// difference (halves away from zero) of its window mean at radius r from m,
// and m becomes the scan's corrected mean. The counts are written back only
// when every one stays within +-kMaxFringeCount; false otherwise.
bool FringeJumpsMatchStage(CellScanData2& run, int stageStart, int c, int start, int step, int count, float r,
                           float& m);

// The matching of stage `stage` and every lower stage, in every plotted
// column, at the stage's xFringeLocate; the last scan of the stage is the
// reference. Higher stages are untouched. On a count that would leave the
// signed 8-bit range the user is told, nothing changes and the result is
// false; false also without a fringe radius.
bool FringeJumpsMatch(CellScanData2& run, int stage);

// The fringe counts of every scan and column, as a run holds them: what an
// undo of a matching puts back. A run read from a cell data file keeps the
// alignment it was stored with, so an undo never sets the counts to 0 blindly.
using FringeCounts = std::vector<std::vector<int8_t>>;
FringeCounts FringeCountsOf(const CellScanData2& run);
// Puts the counts back; a scan or column the counts do not name gets 0.
void FringeCountsRestore(CellScanData2& run, const FringeCounts& counts);

}  // namespace brunvel
