// The check-box form of scan selection without widgets: which scan number
// each of the 1,000 visible positions shows, where a point lies, where the
// blank sets go, and the dialog's texts.
#pragma once

#include <string>

namespace brunvel {

inline constexpr int kCheckColumns = 10;
inline constexpr int kCheckRowsPerBlock = 25;
inline constexpr int kCheckBlocks = 4;
inline constexpr int kCheckVisiblePositions = kCheckColumns * kCheckRowsPerBlock * kCheckBlocks;

// Positions for scan numbers first..last: position p shows scan number base + p.
struct CheckLayout {
  int base = 0;
  int firstPosition = 0;
  int lastPosition = -1;
  int rowCount = 0;
};
CheckLayout CheckLayoutCompute(int firstNumber, int lastNumber);

// Block, row in the block and column of a position.
struct CheckCell {
  int block = 0, row = 0, column = 0;
};
CheckCell CheckCellOf(int position);

// The measured geometry of the positions: the first cell's corner and the pitches.
struct CheckGeometry {
  int left = 0, top = 0;
  int columnPitch = 1, rowPitch = 1, blockWidth = 1;
};
// The position under a point, -1 outside the 25 rows or left of the first block.
int CheckPositionAt(const CheckGeometry& geometry, int x, int y);
// Top-left corner of a cell (block, row in block, column).
void CheckCellCorner(const CheckGeometry& geometry, int block, int row, int column, int& x, int& y);

// Where scan k of blank set j (first scan number first) goes: blank set j
// fills its own block j + 1, so a set's header, labels and boxes stay together.
CheckCell BlankCellOf(int set, int firstNumber, int k);

// Why the choice keeps to one speed set of a run of several: the
// preprocessor's plotting choice works on its active set (the grid reaches
// every set at once), a dc/dt analysis on the speed it analyses, whose scans
// alone it pairs.
enum class SpeedSetNote { PreprocessorActiveSet, DcdtAnalysedSpeed };

// The instructions of the check-box dialog.
std::string CheckInstructions(const std::string& callerText, int setCount, int activeSet, int speed, int firstNumber,
                              int lastNumber, SpeedSetNote note = SpeedSetNote::PreprocessorActiveSet);
// The blank information of an equilibrium run.
std::string BlankInformationText(bool fromPreprocessor, int blankScans);
// The right-click question on a scan.
std::string BadMarkQuestion(int scanNumber, bool bad);

}  // namespace brunvel
