// The hit grid of a plot window and the labels its points carry.
#include "screens/dcdt/curve_hit_grid.h"

namespace brunvel {

// Maps plot pixels to curve labels through a row-major array of cells, where 0 means no curve.
// Reset must size the grid before Mark can store labels, and later marks overwrite earlier ones.
// After Clear both dimensions are 0, so the bounds tests in Mark and LabelAt turn every pixel
// away.
void CurveHitGrid::Reset(int width, int height) {
  // Rounds up so that a partial cell at the edge counts: a width of 10 gives 12 / 3 = 4 columns.
  columns_ = width > 0 ? (width + kCellWidth - 1) / kCellWidth : 0;
  rows_ = height > 0 ? (height + kCellHeight - 1) / kCellHeight : 0;
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void CurveHitGrid::Clear() {
  cells_.clear();
  columns_ = rows_ = 0;
}

void CurveHitGrid::Set(int column, int row, uint16_t label) {
  // Mark may ask for a neighbour beyond the edge; unchecked, column -1 would land in the row
  // above.
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] = label;
}

void CurveHitGrid::Mark(int px, int py, uint16_t label) {
  // Tested before dividing, because -1 / 3 truncates to 0 and would hit the first cell.
  if (px < 0 || py < 0) return;
  const int column = px / kCellWidth, row = py / kCellHeight;
  if (column >= columns_ || row >= rows_) return;
  Set(column, row, label);
  const int mx = px % kNeighbourModX, my = py % kNeighbourModY;
  if (mx <= 1) Set(column - 1, row, label);
  else if (mx >= 3) Set(column + 1, row, label);
  if (my <= 1) Set(column, row - 1, label);
  else if (my >= 3) Set(column, row + 1, label);
}

uint16_t CurveHitGrid::LabelAt(int px, int py) const {
  if (px < 0 || py < 0) return 0;
  const int column = px / kCellWidth, row = py / kCellHeight;
  if (column >= columns_ || row >= rows_) return 0;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
}

uint16_t HitLabel(int hitIdBase, int i, const std::vector<int16_t>& scanNumbers) {
  if (hitIdBase == 0) return 0;
  // Positive bases count down and negative ones up: for i = 1, base 3 gives index 2 and base -3
  // gives index 3.
  const long index = hitIdBase > 0 ? static_cast<long>(hitIdBase) - i : -static_cast<long>(hitIdBase) - 1 + i;
  if (index < 0 || index >= static_cast<long>(scanNumbers.size())) return 0;
  return static_cast<uint16_t>(scanNumbers[static_cast<std::size_t>(index)]);
}

}  // namespace brunvel
