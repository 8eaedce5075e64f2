// The scan comparison of the current stage for the approach window.
#include "screens/preprocessor/approach_feed.h"

#include <algorithm>

#include "core/data/values/core_capacities.h"
#include "files/approach_equilibrium_input.h"
#include "files/cell_info.h"
#include "files/cell_scan_data.h"
#include "files/scan_range_validation.h"

namespace brunvel {

// Compares the scans of one speed stage with a reference scan and returns the deviations and
// angles for the approach window. It first settles the column and the stage's scan range, then
// hands the run a set of comparison settings, and finally aligns the two result series. Early
// returns leave those series empty. A column of -1 means there was nothing to compare, while a
// valid column with empty series means the comparison could not be made.
ApproachFeed ApproachFeedCompute(const CellScanData2& run, int speedIndex, const ApproachRanges& ranges) {
  ApproachFeed feed;
  feed.column = run.NextSelectedWavelength(run.wavelengthsToPlot, -1).column;
  const int stages = CellInfoStageCount(run.cellInfo);
  // A run without stages counts as one, so index 0 is still accepted.
  if (feed.column < 0 || speedIndex < 0 || speedIndex >= std::max(stages, 1)) {
    feed.column = -1;
    return feed;
  }
  const CellInfo& info = run.cellInfo;
  feed.stageFirst = stages > 0 ? info.scanAtSpeed[speedIndex] : 0;
  // A stage ends where the next begins. With stages starting at scans 0 and 40 in a run of 100,
  // the ranges are 0 to 40 and 40 to 100, end excluded.
  feed.stageEnd = speedIndex + 1 < stages ? info.scanAtSpeed[speedIndex + 1] : run.ScanCount();
  const float meniscus = info.xMeniscus[speedIndex], base = info.xCellBase[speedIndex];
  // Without both ends of the cell there is no radius range to compare over.
  if (meniscus <= 0.0f || base <= 0.0f || ranges.dr <= 0.0 || feed.stageEnd - feed.stageFirst < 2) return feed;

  ScanComparisonSettings comparison;
  comparison.firstFromEnd = ranges.dScan0;
  comparison.lastFromEnd = ranges.dScan1;
  comparison.fromMeniscus = ranges.dr0;
  comparison.fromBase = ranges.dr1;
  comparison.gridStep = ranges.dr;
  comparison.column = feed.column;
  comparison.meniscus = meniscus;
  comparison.cellBase = base;
  comparison.scanCount = run.ScanCount();
  comparison.firstScanNumber = run.ScanNumber(0);
  comparison.lastScanNumber = run.ScanNumber(run.ScanCount() - 1);
  // Counts back from the stage's last scan without leaving the stage: an end of 100 and dScan0 of
  // 20 give scan 79.
  comparison.defaultFirst = std::max(feed.stageFirst, feed.stageEnd - 1 - ranges.dScan0);
  comparison.defaultEnd = feed.stageEnd;
  // Open limits: the comparison fills them from the settings above.
  feed.firstScan = feed.referenceScan = -1;
  feed.radiusFrom = feed.radiusTo = NO_VALUE;
  if (run.ScanComparisonCompute(comparison, feed.firstScan, feed.referenceScan, feed.radiusFrom, feed.radiusTo,
                                feed.rmsd, feed.angle) < 0) {
    // Drops whatever a failed comparison may have left, so that empty series reliably mean no
    // result.
    feed.rmsd.clear();
    feed.angle.clear();
    return feed;
  }
  ApproachAnglesAlign(feed.rmsd, feed.angle);
  return feed;
}

}  // namespace brunvel
