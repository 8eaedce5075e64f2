// What the fit screen shows of the core's status: the header lines, alert
// and parameter-table rows of the core's status buffers, with what the
// table's columns need (the column map, the n-mer columns and values), the
// F-statistics table and the alert's progress details. The thread that posts
// the status takes it into the frame's status state (a line or row is taken
// when it changed, every one at a reset); the screen, which may skip frames,
// applies what changed since the state it applied last.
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

// The status as it stands after the takes of a job: every line and row set,
// each with the number of the take that last changed it.
struct FitStatusState {
  FitStatusSnapshot shown;
  std::array<uint64_t, kFitHeaderLines> lineTakes{};
  std::vector<uint64_t> rowTakes;
  uint64_t takes = 0;  // lines and rows taken so far
};

// Takes the core's status into `state`: the lines and rows that changed
// (every one with `reset`), the alert with its details, the rest whole. On the
// thread that wrote the status, which the core's writes happen before.
void FitStatusTakeInto(FitStatusState& state, bool reset);

// The take numbers of the lines and rows a screen applied last.
struct FitStatusSeen {
  std::array<uint64_t, kFitHeaderLines> lines{};
  std::vector<uint64_t> rows;
};

// The status as one update of the screen applies it: the lines and rows whose
// take is not the one `seen` holds (every one with `reset`), the rest whole;
// `seen` then holds the state's takes.
FitStatusSnapshot FitStatusSince(const FitStatusState& state, FitStatusSeen& seen, bool reset);

}  // namespace brunvel
