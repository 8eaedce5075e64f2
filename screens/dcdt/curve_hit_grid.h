// Which curve a pixel of a plot belongs to: a grid of 3 x 3 pixel cells, each
// holding the label of the last point drawn in it (and in the neighbouring
// cell toward which the point leans), read by the plot's tool tip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brunvel {

class CurveHitGrid {
 public:
  static constexpr int kCellWidth = 3, kCellHeight = 3;
  static constexpr int kNeighbourModX = 5, kNeighbourModY = 5;

  // A grid over a window of width x height pixels, every label 0.
  void Reset(int width, int height);
  // No grid (nothing is marked and every label reads 0).
  void Clear();
  bool Empty() const { return cells_.empty(); }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Stores `label` in the cell of pixel (px, py); a pixel whose x mod 5 is 0
  // or 1 marks the cell on its left too, 3 or 4 the cell on its right; y mod
  // 5 likewise marks the cell above or below. Pixels outside are ignored.
  void Mark(int px, int py, uint16_t label);
  // The label of the cell holding pixel (px, py); 0 outside or without a grid.
  uint16_t LabelAt(int px, int py) const;

 private:
  void Set(int column, int row, uint16_t label);
  std::vector<uint16_t> cells_;
  int columns_ = 0, rows_ = 0;
};

// The hit label of point i of a curve: 0 for base 0; the scan number at index
// base - i for base >= 1; at index -base - 1 + i for base < 0. An index
// outside scanNumbers gives 0.
uint16_t HitLabel(int hitIdBase, int i, const std::vector<int16_t>& scanNumbers);

}  // namespace brunvel
