// The grid of the scan selection grid dialog without widgets: box sizes and
// headers, the box that shows a scan, box tips and the pasted bad-scan list.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brunvel {

class ScanSelectModel;

struct ScanGridLayout {
  int perRow = 10;
  int rows = 0;
  int boxSize = 20;      // pixels, width and height
  int boxCount = 0;      // rows x perRow
  int headerFont = 0;    // tenths of a point; below 55 the headers only invite a mouse-over
  bool numberedHeaders = false;
};

// The grid for scanCount scans whose largest scan number is largestNumber,
// at the display scale s.
ScanGridLayout GridLayoutCompute(int scanCount, int largestNumber, double scale);

// The column header's items ("%2d\t" for 1..perRow) and the row header's
// ("%5d\t" for 0, perRow, ...), or the single invitation text.
std::vector<std::string> GridColumnHeaderItems(const ScanGridLayout& layout);
std::vector<std::string> GridRowHeaderItems(const ScanGridLayout& layout);
inline constexpr const char* kGridHeaderInvitation = "Mouse over to see scan numbers";

// The box that shows a scan: the scan's position when every speed set is
// numbered from 1, else its scan number - 1; -1 when that lies outside the grid.
int GridBoxOfScan(bool setsNumberedFromOne, int scan, int number, int boxCount);

// The tip of a box (empty beyond the grid).
std::string GridBoxTip(const ScanSelectModel& model, int box, int boxCount);

inline constexpr const char* kBadListFormatMessage =
    "Incorrectly formatted list.\nUse blanks or tabs between scan numbers,\nand be sure your list doesn't include any "
    "non-existent scans.";

// A pasted list of bad scan numbers, read whole.
struct BadListReading {
  bool clearAll = false;     // the text starts with "-"
  bool formatError = false;  // a token that is no 16-bit whole number stopped the reading
  std::vector<int> scans;    // scan indices to mark bad, first mention each
  std::vector<int> duplicates;
  std::vector<int> nonExistent;
};

// Reads numbers separated by white space; scanOfNumber gives the scan a
// number names (-1 for none) within [firstNumber, lastNumber].
BadListReading BadScanListRead(const std::string& text, int firstNumber, int lastNumber,
                               const std::function<int(int)>& scanOfNumber);
// The warning after a reading with duplicates or non-existent numbers; empty otherwise.
std::string BadListWarning(const BadListReading& reading, int firstNumber, int lastNumber);

}  // namespace brunvel
