// The fit screen's rules on status rows and the status alert.
#include "screens/fit/fit_status_rows.h"

#include <algorithm>
#include <cstdio>

#include "core/data/text/tab_columns.h"

namespace brunvel {

// Turns the fit's status texts into what the list, the alert and the clipboard show, without
// keeping any state. StatusRowCells is the shared splitter: the heading count, the current-row
// search, single fields and the copied text all go through it, so they agree on where a row ends
// and how long a cell can be. It drops trailing blanks, tabs and line ends before splitting, so a
// blank row has no cells. The alert functions read byte 0 as packed bits and the rest as text.
// FStatTableRows splits its table on its own and leaves cells uncut.
std::vector<std::string> StatusRowCells(std::string_view row) {
  const size_t end = row.find_last_not_of(" \t\r\n");
  row = end == std::string_view::npos ? std::string_view{} : row.substr(0, end + 1);
  std::vector<std::string> cells;
  if (row.empty()) return cells;
  for (const std::string_view cell : TabColumns(row)) cells.emplace_back(cell.substr(0, kMaxCellChars));
  return cells;
}

int StatusColumnCount(std::string_view headingRow) {
  int count = 0;
  for (const std::string& cell : StatusRowCells(headingRow)) {
    if (cell.empty()) break;
    ++count;
  }
  return count;
}

int StatusCurrentRow(const std::vector<std::string>& rows, int first, int last, bool equilibriumCalcRun) {
  if (!equilibriumCalcRun) return static_cast<int>(rows.size()) - 2;
  // Searches upwards from last and stops at row 1, so the headings are never marked; last must be
  // a valid index into rows.
  for (int row = last; row >= first && row >= 1; --row)
    if (!StatusRowCells(rows[static_cast<size_t>(row)]).empty()) return row;
  return -1;
}

std::vector<std::string> StatusAlertLines(std::string_view status) {
  std::vector<std::string> lines;
  // A zero style byte counts as no alert, even when text follows it.
  if (status.empty() || status[0] == '\0') return lines;
  std::string_view text = status.substr(1);
  while (!text.empty() && static_cast<int>(lines.size()) < kMaxAlertLines) {
    const size_t newline = text.find('\n');
    lines.emplace_back(text.substr(0, newline));
    // Leaving here only without a newline means an empty line in the middle is kept, while a
    // newline at the very end adds no empty line.
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  // Added after the limit was applied, so the result can hold kMaxAlertLines + 1 lines.
  if ((static_cast<unsigned char>(status[0]) & 0x20) != 0) lines.emplace_back("Mouse over for more information.");
  return lines;
}

int StatusAlertHoverCode(std::string_view status) {
  return status.empty() ? 0 : static_cast<unsigned char>(status[0]) & 0x07;
}

int StatusAlertFont(std::string_view status) {
  // Style byte 0x2B is 101011 in binary: hover code 3, font 1, and bit 5 set for the mouse-over
  // line.
  return status.empty() ? 0 : (static_cast<unsigned char>(status[0]) >> 3) & 0x03;
}

std::string StatusRowField(std::string_view row, int field) {
  const std::vector<std::string> cells = StatusRowCells(row);
  return field >= 1 && static_cast<size_t>(field) <= cells.size() ? cells[static_cast<size_t>(field - 1)] : std::string();
}

std::vector<std::vector<std::string>> FStatTableRows(std::string_view table) {
  table = table.substr(0, std::min(table.find('\0'), size_t{999}));
  const size_t end = table.find_last_not_of(' ');
  table = end == std::string_view::npos ? std::string_view{} : table.substr(0, end + 1);
  std::vector<std::vector<std::string>> rows;
  while (!table.empty()) {
    const size_t newline = table.find('\n');
    const std::string_view line = table.substr(0, newline);
    if (line.empty() || line.size() > 297) break;
    std::vector<std::string> cells;
    for (const std::string_view cell : TabColumns(line)) cells.emplace_back(cell);
    rows.push_back(std::move(cells));
    if (newline == std::string_view::npos) break;
    table.remove_prefix(newline + 1);
  }
  return rows;
}

namespace {

// Accepts "%8.3f nM" but not "%d", "%lf", "%*f" or two conversions; "%%" is plain text and not
// counted.
bool OneDoubleConversion(std::string_view format) {
  size_t conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    ++i;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    if (i >= format.size() || std::string_view("eEfgG").find(format[i]) == std::string_view::npos) return false;
    ++conversions;
  }
  return conversions == 1;
}

}  // namespace

std::string NmerValueText(std::string_view format, double value) {
  // snprintf gets exactly one double, so a format asking for anything else must not reach it.
  const std::string used(OneDoubleConversion(format) ? format : std::string_view("%15.8E"));
  char text[128];
  std::snprintf(text, sizeof text, used.c_str(), value);
  return text;
}

std::string StatusRowsCopyText(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    const std::vector<std::string> cells = StatusRowCells(row);
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) text += '\t';
      text += cells[k];
    }
    text += '\n';
  }
  return text;
}

}  // namespace brunvel
