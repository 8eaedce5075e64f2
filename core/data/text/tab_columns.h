// TAB-separated columns of a line, as the program's key files and status
// tables write them.
#pragma once

#include <string_view>
#include <vector>

namespace brunvel {

// Column n (from 1) of the line, or empty when the line has fewer columns.
constexpr std::string_view TabColumn(std::string_view line, int n) {
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    start = line.find('\t', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  return line.substr(start, line.find('\t', start) - start);
}

// Every column of the line, the empty ones included (a line without a TAB is one column).
inline std::vector<std::string_view> TabColumns(std::string_view line) {
  std::vector<std::string_view> columns;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    columns.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return columns;
    start = tab + 1;
  }
}

}  // namespace brunvel
