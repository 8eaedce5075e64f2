// Sizes, boxes, tips and the pasted bad-scan list of the scan selection grid.
#include "screens/preprocessor/scan_grid_layout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "screens/preprocessor/scan_select_model.h"
#include "screens/preprocessor/scan_selection.h"

namespace brunvel {

// Lays out the boxes of a scan grid and turns pasted text into scans to mark bad.
// GridLayoutCompute comes first: its layout decides both header texts, and its box count bounds
// GridBoxOfScan and GridBoxTip. A scan finds its box through GridBoxOfScan, while a tip goes the
// other way and asks the model which scan a box shows. Pasted text goes through BadScanListRead,
// whose result BadListWarning puts into words. The functions keep no state between calls.
ScanGridLayout GridLayoutCompute(int scanCount, int largestNumber, double scale) {
  ScanGridLayout layout;
  // A box stands either for a scan's position or for its number less one, so the larger of count
  // and highest number must fit. The 0 covers a run without scans, whose largest number may be -1.
  const int n = std::max({largestNumber, scanCount, 0});
  int nominal = 16;
  layout.perRow = 50;
  // The count alone picks the row width; the highest number only adds rows.
  if (scanCount <= 100) {
    layout.perRow = 10;
    nominal = 20;
  } else if (scanCount > 2500) {
    layout.perRow = 100;
    nominal = 8;
  }
  // Rounds up to whole rows: 101 scans numbered 1 to 101 at 50 per row give (101 + 49) / 50 = 3
  // rows and 150 boxes, the last 49 of them without a scan.
  layout.rows = (n + layout.perRow - 1) / layout.perRow;
  layout.boxSize = static_cast<int>(std::lround(nominal * scale));
  layout.boxCount = layout.rows * layout.perRow;
  // A 24 pixel box gives (240 - 130) / 2 = 55 and just gets numbered headers; 23 pixels give 50
  // and do not. Small boxes even give a negative value, so test numberedHeaders before using the
  // font size.
  layout.headerFont = (10 * layout.boxSize - 130) / 2;
  layout.numberedHeaders = layout.headerFont >= 55;
  return layout;
}

std::vector<std::string> GridColumnHeaderItems(const ScanGridLayout& layout) {
  if (!layout.numberedHeaders) return {kGridHeaderInvitation};
  std::vector<std::string> items;
  char text[16];
  for (int k = 1; k <= layout.perRow; ++k) {
    std::snprintf(text, sizeof text, "%2d\t", k);
    items.emplace_back(text);
  }
  return items;
}

std::vector<std::string> GridRowHeaderItems(const ScanGridLayout& layout) {
  std::vector<std::string> items;
  // Only the column header carries the invitation; the row header stays empty.
  if (!layout.numberedHeaders) return items;
  char text[16];
  for (int r = 0; r < layout.rows; ++r) {
    // The label counts the boxes before the row, so row label plus column label is the scan
    // number: with 50 per row, row 50 and column 7 meet at box 56, which is number 57.
    std::snprintf(text, sizeof text, "%5d\t", r * layout.perRow);
    items.emplace_back(text);
  }
  return items;
}

int GridBoxOfScan(bool setsNumberedFromOne, int scan, int number, int boxCount) {
  // When each set restarts at 1, numbers repeat and only the position tells scans apart. Otherwise
  // gaps in the numbering leave empty boxes.
  const int box = setsNumberedFromOne ? scan : number - 1;
  return box >= 0 && box < boxCount ? box : -1;
}

std::string GridBoxTip(const ScanSelectModel& model, int box, int boxCount) {
  if (box < 0 || box >= boxCount) return {};
  const int scan = model.ScanOfBox(box);
  char text[300];
  // The grid is filled up to whole rows and numbers may have gaps, so a box inside the grid can be
  // without a scan.
  if (scan < 0) {
    std::snprintf(text, sizeof text, "No scan %d in dataset", box + 1);
    return text;
  }
  // The comma operator formats into text first and then yields text, from which the string is
  // built.
  std::string tip = (std::snprintf(text, sizeof text, "Scan %d ", model.ScanNumberOf(scan)), text);
  if (model.SetCount() > 1) {
    std::snprintf(text, sizeof text, "%d RPM", model.Speed(model.SetOf(scan)));
    tip += text;
    if (model.ActiveSet() != ScanSelection::kAllSets && model.SetOf(scan) != model.ActiveSet())
      tip += " (not active speed set)";
  }
  return tip;
}

BadListReading BadScanListRead(const std::string& text, int firstNumber, int lastNumber,
                               const std::function<int(int)>& scanOfNumber) {
  BadListReading reading;
  // Only the very first character is tested, before any white space is skipped, and the rest of
  // the text is then not read.
  if (!text.empty() && text[0] == '-') {
    reading.clearAll = true;
    return reading;
  }
  std::istringstream in(text);
  std::string token;
  std::vector<int> seen;
  while (in >> token) {
    // strtol sets errno on overflow but never resets it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    // The whole token must be a number: 12a fails because text is left over, 40000 because it
    // exceeds 16 bits. Reading stops there, but what was read before stays in the result, so check
    // formatError before using the lists.
    if (end == token.c_str() || *end != '\0' || errno != 0 || value < -32768 || value > 32767) {
      reading.formatError = true;
      break;
    }
    const int number = static_cast<int>(value);
    // Tested before the range, so a repeated unknown number appears once as non-existent and then
    // as a duplicate. With range 1 to 100, "7 7 900" gives one scan for 7, duplicate 7 and
    // non-existent 900.
    if (std::find(seen.begin(), seen.end(), number) != seen.end()) {
      reading.duplicates.push_back(number);
      continue;
    }
    seen.push_back(number);
    // scanOfNumber is asked only about numbers inside the range, and may still answer that a
    // number in a gap has no scan.
    const int scan = number >= firstNumber && number <= lastNumber ? scanOfNumber(number) : -1;
    if (scan < 0) {
      reading.nonExistent.push_back(number);
    } else {
      reading.scans.push_back(scan);
    }
  }
  return reading;
}

std::string BadListWarning(const BadListReading& reading, int firstNumber, int lastNumber) {
  std::string text;
  // Both paragraphs can appear, duplicates first. A format error is not mentioned here, so the
  // caller has to report it.
  if (!reading.duplicates.empty()) {
    text += "Warning: Your list contains duplicates:\n\n";
    for (int n : reading.duplicates) text += std::to_string(n) + " ";
    text += "\nThe duplicates will be ignored.\n\n";
  }
  if (!reading.nonExistent.empty()) {
    text += "Warning: Your list contains non-existent scans (not in the range " + std::to_string(firstNumber) +
            " - " + std::to_string(lastNumber) + "):\n\n";
    for (int n : reading.nonExistent) text += std::to_string(n) + " ";
    text += "\nThe scans will be ignored.";
  }
  return text;
}

}  // namespace brunvel
