// Deletion marks of single points: the toggle of one point's mark and the
// count text the preprocessor shows for them.
#pragma once

#include <string>

namespace brunvel {

class CellScanData2;

// Marks point `point` of column `column` of scan `scan` as deleted, or takes
// its mark away, keeping the run's count. True when the point is now
// deleted; false when it was restored or does not exist.
bool PointMarkToggle(CellScanData2& run, int scan, int column, int point);

// "%d" of all marks for a run of one speed stage, else "%d / %d": the marks
// in scans of stage `stage`, then all marks.
std::string DeletedPointsText(const CellScanData2& run, int stage);

}  // namespace brunvel
