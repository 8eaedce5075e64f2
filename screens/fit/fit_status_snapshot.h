// What the fit screen shows of the core's status at one post of the fit: the
// header lines, alert and parameter-table rows taken from the core's status
// buffers (a line or row is taken when it changed, every one after a reset,
// and a taken one is no longer changed), with what the table's columns need
// (the column map, the n-mer columns and values), the F-statistics table and
// the alert's progress details. The screen applies one such value per post.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

inline constexpr size_t kFitHeaderLines = 6;

struct FitStatusSnapshot {
  int32_t rowCount = 1;  // rows of the parameter table, row 0 the headings
  std::array<std::optional<std::string>, kFitHeaderLines> headerLines;  // the lines taken
  std::string alert;                                                   // byte 0 the style code
  std::vector<std::optional<std::string>> rows;                        // the rows taken, by row
  std::string fstatTable;                                              // the F-statistics table's text
  int32_t nmerColumns = 0;             // n-mer columns of the table (0: none)
  std::vector<int16_t> columnMap;      // entry k - 1: the field data column k shows (0: field k)
  std::vector<double> nmerValues;      // the equilibrium calculator's n-mer values
  std::array<double, 10> progressReals{};    // the alert's hover details
  std::array<int32_t, 10> progressIntegers{};
};

// Takes the status from the core; `reset` takes every line and row.
FitStatusSnapshot FitStatusSnapshotTake(bool reset);

// Rows of the parameter table as the core stands (row 0 the headings).
int32_t FitStatusRowCount();

}  // namespace brunvel
