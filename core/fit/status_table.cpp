// The fit screen's progress table: clear, append a row, replace a cell, trim.
#include "core/fit/status_table.h"

#include "core/data/records/fstat_status_table.h"
#include "core/data/services/record_families.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/tab_columns.h"
#include "core/fit/fstatistics_module.h"

namespace {

using STATUSTABLEDATA::kTableCapacity;
using STATUSTABLEDATA::kTableLimit;

// The table without its trailing blanks; written on the fit thread only.
std::string& Table() {
  static std::string table;
  return table;
}
[[maybe_unused]] const bool theStatusTableJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { Table().clear(); });

void Publish() { FSTATTABLE::StatusTableSet(Table()); }

// The table with cell (row, column) replaced by text; empty when the row
// does not exist.
std::string CellReplaced(const std::string& table, int32_t row, int32_t column, std::string_view text) {
  if (row < 1 || column < 1) return {};
  size_t rowStart = 0;
  for (int32_t r = 1; r < row; ++r) {
    const size_t feed = table.find('\n', rowStart);
    if (feed == std::string::npos) return {};
    rowStart = feed + 1;
  }
  const size_t rowEnd = table.find('\n', rowStart);
  if (rowEnd == std::string::npos) return {};
  const std::vector<std::string_view> cells =
      brunvel::TabColumns(std::string_view(table).substr(rowStart, rowEnd - rowStart));
  const auto present = static_cast<int32_t>(cells.size());
  if (column <= present) {
    const std::string_view cell = cells[static_cast<size_t>(column - 1)];
    const size_t cellStart = static_cast<size_t>(cell.data() - table.data());
    return table.substr(0, cellStart) + std::string(text) + table.substr(cellStart + cell.size());
  }
  return table.substr(0, rowEnd) + std::string(static_cast<size_t>(column - present), '\t') + std::string(text) +
         table.substr(rowEnd);
}

}  // namespace

void STATUSTABLE_TRIM() {
  std::string& table = Table();
  while (brunvel::TrailingBlanksTrimmed(table).size() >= kTableLimit) {
    // Every row ends with a line feed, so a table this long holds one.
    table.erase(0, table.find('\n') + 1);
    // The F-statistics search's row keeps naming the same row.
    --FSTATISTICSMODULE::statusRow;
  }
}

void STATUSTABLE_UPDATE(int32_t mode, int32_t row, int32_t column, std::string_view text) {
  std::string& table = Table();
  const std::string_view cell = brunvel::TrailingBlanksTrimmed(text);
  switch (mode) {
    case 0:
      table.clear();
      break;
    case 1:
      if (table.size() + cell.size() >= kTableCapacity) return;
      table.append(cell);
      table.push_back('\n');
      break;
    case 2: {
      std::string changed = CellReplaced(table, row, column, cell);
      if (changed.empty() || brunvel::TrailingBlanksTrimmed(changed).size() >= kTableCapacity) return;
      table = std::move(changed);
      break;
    }
    default:
      return;
  }
  STATUSTABLE_TRIM();
  Publish();
}

// No program road calls this; it is kept for tests/core/fit/status_table_test.cpp.
std::string StatusTableText() { return Table(); }
