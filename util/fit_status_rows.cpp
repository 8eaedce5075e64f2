// The fit screen's rules on status rows and the status alert.
#include "util/fit_status_rows.h"

namespace brunvel {

std::vector<std::string> StatusRowCells(std::string_view row) {
  // Tabs count as trailing blanks here, so empty cells at the end of a row vanish while leading
  // and inner ones stay: "a\t\tb\t\t" gives "a", "" and "b".
  const size_t end = row.find_last_not_of(" \t\r\n");
  row = end == std::string_view::npos ? std::string_view{} : row.substr(0, end + 1);
  std::vector<std::string> cells;
  if (row.empty()) return cells;
  size_t start = 0;
  while (true) {
    const size_t tab = row.find('\t', start);
    const std::string_view cell = row.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    cells.emplace_back(cell.substr(0, kMaxCellChars));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return cells;
}

int StatusColumnCount(std::string_view headingRow) {
  int count = 0;
  for (const std::string& cell : StatusRowCells(headingRow)) {
    // An empty heading ends the count even when more follow: "A\tB\t\tC" gives 2.
    if (cell.empty()) break;
    ++count;
  }
  return count;
}

int StatusCurrentRow(const std::vector<std::string>& rows, int first, int last, bool equilibriumCalcRun) {
  // Outside an equilibrium run this is the last row but one, and first and last are ignored. The
  // result is negative with fewer than two rows, so callers must check it before indexing.
  if (!equilibriumCalcRun) return static_cast<int>(rows.size()) - 2;
  // Searches upwards from last, which must be a valid index into rows; row 0 is never returned,
  // even when first is 0.
  for (int row = last; row >= first && row >= 1; --row)
    if (!StatusRowCells(rows[static_cast<size_t>(row)]).empty()) return row;
  return -1;
}

std::vector<std::string> StatusAlertLines(std::string_view status) {
  std::vector<std::string> lines;
  // The first byte holds flags, not text, and a zero there means no alert. Bits 0 to 2 are the
  // hover code, bits 3 and 4 the font, and bit 5 asks for the mouse-over line: 0x2A gives hover
  // code 2, font 1 and the extra line.
  if (status.empty() || status[0] == '\0') return lines;
  std::string_view text = status.substr(1);
  // A line feed at the very end adds no empty line, since nothing remains after it. The limit
  // covers only these text lines; the mouse-over line may come on top of it.
  while (!text.empty() && static_cast<int>(lines.size()) < kMaxAlertLines) {
    const size_t newline = text.find('\n');
    lines.emplace_back(text.substr(0, newline));
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  if ((static_cast<unsigned char>(status[0]) & 0x20) != 0) lines.emplace_back("Mouse over for more information.");
  return lines;
}

int StatusAlertHoverCode(std::string_view status) {
  return status.empty() ? 0 : static_cast<unsigned char>(status[0]) & 0x07;
}

int StatusAlertFont(std::string_view status) {
  return status.empty() ? 0 : (static_cast<unsigned char>(status[0]) >> 3) & 0x03;
}

std::string StatusRowsCopyText(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    // Going through StatusRowCells gives the copy the same trimming and cell length limit as the
    // other functions here. A blank row has no cells and still yields an empty line, so the row
    // count is kept.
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
