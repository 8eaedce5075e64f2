// Deletion marks of single points and their count text.
#include "screens/preprocessor/point_deletion.h"

#include <vector>

#include <fmt/printf.h>

#include "files/cell_scan_data.h"
#include "screens/preprocessor/jitter_adjust.h"

namespace brunvel {

bool PointMarkToggle(CellScanData2& run, int scan, int column, int point) {
  ScanRecord* record = run.ScanAt(scan);
  if (record == nullptr || column < 0 || column >= static_cast<int>(record->columns.size()) || point < 0 ||
      point >= record->PointCount(column))
    return false;
  // The point comes first in the mark, the reverse of the parameter order.
  const PointMark mark{point, column};
  // The count is a byte that stops at 255 and at 0 instead of wrapping. Past 255 marks it no
  // longer equals their number, so DeletedPointsText counts the collected marks instead.
  uint8_t& count = run.cellInfo.nDeletedScanPoints;
  if (record->deletedMarks.erase(mark) > 0) {
    if (count > 0) --count;
    return false;
  }
  record->deletedMarks.insert(mark);
  if (count < 0xFF) ++count;
  return true;
}

std::string DeletedPointsText(const CellScanData2& run, int stage) {
  std::vector<DeletedPointEntry> marks;
  const int all = run.BadPointsCollect(marks);
  if (CellInfoStageCount(run.cellInfo) <= 1) return fmt::sprintf("%d", all);
  const int first = StageFirstScan(run, stage), end = first + StageScanCount(run, stage);
  int inStage = 0;
  // Each comparison adds 1 or 0; end is the scan after the stage's last, so it is excluded.
  for (const DeletedPointEntry& entry : marks) inStage += entry.scan >= first && entry.scan < end;
  return fmt::sprintf("%d / %d", inStage, all);
}

}  // namespace brunvel
