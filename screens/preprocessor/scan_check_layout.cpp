// Positions, hit test, blank-set cells and texts of the check-box scan selection.
#include "screens/preprocessor/scan_check_layout.h"

#include <cstdio>

namespace brunvel {

namespace {

// Does the arithmetic and wording of the check-box scan selection without touching a widget. Scan
// numbers become positions counted from a base, the multiple of ten at or below the first number
// (-3 gives -10), so a column matches a last digit. Positions run along a row, down a block and
// then on to the next block; CheckCellOf and CheckPositionAt must agree on that order. The
// remaining functions build the dialog's texts from the values passed in.
int FloorToTen(int n) { return n >= 0 ? n / 10 * 10 : -((-n + 9) / 10 * 10); }

}  // namespace

// Scans 37 to 64 give base 30, positions 7 to 34 and 34 / 10 + 1 = 4 rows.
CheckLayout CheckLayoutCompute(int firstNumber, int lastNumber) {
  CheckLayout layout;
  layout.base = FloorToTen(firstNumber);
  layout.firstPosition = firstNumber - layout.base;
  layout.lastPosition = lastNumber - layout.base;
  // A last number below the base leaves no rows.
  layout.rowCount = layout.lastPosition >= 0 ? layout.lastPosition / kCheckColumns + 1 : 0;
  return layout;
}

// Position 260 is overall row 26, hence block 1, row 1, column 0. The position must not be
// negative.
CheckCell CheckCellOf(int position) {
  const int row = position / kCheckColumns;
  return {row / kCheckRowsPerBlock, row % kCheckRowsPerBlock, position % kCheckColumns};
}

int CheckPositionAt(const CheckGeometry& g, int x, int y) {
  // Besides preventing division by zero, this rejects points just left of or above the grid, which
  // integer division would round to cell 0.
  if (x < g.left || y < g.top || g.rowPitch <= 0 || g.columnPitch <= 0 || g.blockWidth <= 0) return -1;
  const int row = (y - g.top) / g.rowPitch;
  const int block = (x - g.left) / g.blockWidth;
  // A block may be wider than its ten columns. With a pitch of 20 and a width of 230, an offset of
  // 210 gives column 10, the gap, and the test below returns -1.
  const int column = ((x - g.left) % g.blockWidth) / g.columnPitch;
  if (row >= kCheckRowsPerBlock || block >= kCheckBlocks || column >= kCheckColumns) return -1;
  return column + kCheckColumns * row + kCheckColumns * kCheckRowsPerBlock * block;
}

void CheckCellCorner(const CheckGeometry& g, int block, int row, int column, int& x, int& y) {
  x = g.left + block * g.blockWidth + column * g.columnPitch;
  y = g.top + row * g.rowPitch;
}

CheckCell BlankCellOf(int set, int firstNumber, int k) {
  // The remainder of a negative number is negative in C++, so ten is added: -3 gives 7. With first
  // number 18 the lead is 8, and k = 3 falls in row 1, column 1, the place of scan 21.
  const int lead = ((firstNumber % 10) + 10) % 10;
  return {set + 1, (lead + k) / kCheckColumns, (lead + k) % kCheckColumns};
}

std::string CheckInstructions(const std::string& callerText, int setCount, int activeSet, int speed, int firstNumber,
                              int lastNumber, SpeedSetNote note) {
  const std::string base = "Right-click on a data scan to mark it bad, or to change it from bad to good.";
  std::string speedText;
  // The speed note needs several sets and an active index from 0 to 19; otherwise speedText stays
  // empty.
  if (setCount > 1 && activeSet >= 0 && activeSet < 20) {
    char range[96];
    std::snprintf(range, sizeof range, "%d RPM, scans %d-%d", speed, firstNumber, lastNumber);
    speedText = note == SpeedSetNote::DcdtAnalysedSpeed
                    ? std::string("\n\nYou can only choose scans of the speed that dc/dt analyses (") + range +
                          "): dc/dt pairs scans taken at one speed. To analyse another speed, choose the cell data "
                          "file again and select that speed; Wide distribution analyses all speeds together."
                    : std::string("\n\nYou can only choose scans in the active speed set (") + range +
                          "). To access all speed sets at once, set Preferences/Preprocessor/For selecting scans to "
                          "plot to \"Use grid always\".";
  }
  if (callerText.empty()) return base + speedText;
  std::string text;
  for (char c : callerText) {
    // Each "^" in the caller's text stands for the standard right-click sentence; a text without
    // one omits that sentence. The speed note follows in either case.
    if (c == '^') {
      text += base;
    } else {
      text += c;
    }
  }
  return text + speedText;
}

std::string BlankInformationText(bool fromPreprocessor, int blankScans) {
  std::string text = "This is an equilibrium run. Data scans to be ";
  text += fromPreprocessor
              ? "plotted are selected in the Preprocessor, and scans to be fit are selected on the control screen."
              : "fit may be selected here.";
  if (blankScans == 0) {
    text += "\n\nNo blanks were found in this cell data file. Use the Preprocessor to add them if desired.";
  } else {
    text += " Blanks to be used are selected only in the Preprocessor";
    // The pieces begin with their own punctuation because they continue the sentence above.
    text += fromPreprocessor ? "; the selected blanks are plotted and their average used to correct the data scans."
                             : ". The average of the selected blanks is used to correct the data scans.";
  }
  return text;
}

std::string BadMarkQuestion(int scanNumber, bool bad) {
  char text[128];
  std::snprintf(text, sizeof text, "Scan %d is now marked %s; do you want to change it to %s?", scanNumber,
                bad ? "BAD" : "GOOD", bad ? "GOOD" : "BAD");
  return text;
}

}  // namespace brunvel
