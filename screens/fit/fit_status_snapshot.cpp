// The fit's status as the posting thread takes it from the core's buffers.
#include "screens/fit/fit_status_snapshot.h"

#include <algorithm>

#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/records/parameter_table.h"

namespace brunvel {

namespace {

// The buffers' part (lines, rows, alert with its details, F-statistics
// table), each taken under its lock.
void FitStatusBuffersTakeInto(FitStatusState& state, bool reset) {
  using FITSTATUS::FitStatusChanged;
  using FITSTATUS::FitStatusTake;
  using FITSTATUS::StatusBuffer;
  FitStatusSnapshot& s = state.shown;
  s.fstatTable = FSTATTABLE::StatusTableCopy();
  // One more than the page count, because row 0 holds the headings.
  s.rowCount = FITSTATUS::NSTATUSPAGES.load() + 1;
  for (int n = 1; n <= static_cast<int>(kFitHeaderLines); ++n)
    if (reset || FitStatusChanged(StatusBuffer::Line, n)) {
      s.headerLines[static_cast<size_t>(n - 1)] = FitStatusTake(StatusBuffer::Line, n);
      // Lines and rows draw from one counter that is raised first, so a taken item has a number of
      // at least 1 and 0 means not taken yet.
      state.lineTakes[static_cast<size_t>(n - 1)] = ++state.takes;
    }
  const size_t rows = static_cast<size_t>(std::max(s.rowCount, 0));
  // Rows added here start as empty text with take number 0; rows beyond a smaller count lose their
  // text and number.
  s.rows.resize(rows, std::string());
  state.rowTakes.resize(rows, 0);
  for (int row = 0; row < s.rowCount; ++row)
    if (reset || FitStatusChanged(StatusBuffer::Page, row + 1)) {
      // The buffer counts pages from 1: row 0 is page 1.
      s.rows[static_cast<size_t>(row)] = FitStatusTake(StatusBuffer::Page, row + 1);
      state.rowTakes[static_cast<size_t>(row)] = ++state.takes;
    }
  const FITSTATUS::FitAlert alert = FITSTATUS::FitAlertTake();
  s.alert = alert.text;
  s.progressReals = alert.progress;
  std::copy(alert.detail.INTEGERS.begin(), alert.detail.INTEGERS.end(), s.progressIntegers.begin());
}

}  // namespace

void FitStatusTakeInto(FitStatusState& state, bool reset) {
  FitStatusBuffersTakeInto(state, reset);
  FitStatusSnapshot& s = state.shown;
  // Written by the thread that posts them, before it posts.
  const NmerResults nmers = NmerResultsRegistered;
  // The column count is 0 when the columns are switched off, while the values below are copied
  // regardless.
  s.nmerColumns = FITSTATUS::STATUSNMERCOLUMNS != 0 ? std::clamp(nmers.count, 0, kMaxNmers) : 0;
  s.nmerValues.clear();
  if (nmers.values != nullptr) s.nmerValues.assign(nmers.values, nmers.values + std::clamp(nmers.count, 0, kMaxNmers));
  const auto& map = COMMON_PARAMETERS::REPORTORDER;
  s.columnMap.clear();
  // The map is indexed from 1, so field k lands in entry k - 1.
  for (int k = 1; k <= static_cast<int>(map.size()); ++k) s.columnMap.push_back(map(k));
}

FitStatusSnapshot FitStatusSince(const FitStatusState& state, FitStatusSeen& seen, bool reset) {
  // Starts from the whole status and then empties the lines and rows the screen already has; an
  // empty optional means unchanged, not blank.
  FitStatusSnapshot s = state.shown;
  for (size_t n = 0; n < kFitHeaderLines; ++n) {
    // Compares for equality with the last applied take, so a screen that skipped several updates
    // still gets the latest text once.
    if (!reset && state.lineTakes[n] == seen.lines[n]) s.headerLines[n].reset();
    seen.lines[n] = state.lineTakes[n];
  }
  // Rows new to the screen start at 0, which differs from the number of a row that has been taken.
  seen.rows.resize(state.rowTakes.size(), 0);
  for (size_t row = 0; row < s.rows.size() && row < state.rowTakes.size(); ++row) {
    if (!reset && state.rowTakes[row] == seen.rows[row]) s.rows[row].reset();
    seen.rows[row] = state.rowTakes[row];
  }
  return s;
}

}  // namespace brunvel
