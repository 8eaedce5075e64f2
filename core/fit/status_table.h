// The fit screen's progress table kept by the core: rows ended by a line
// feed, cells separated by tabs, cleared, appended to and edited cell by cell
// on the fit thread, and kept short enough for the window by dropping its
// oldest rows. Every change is handed on whole to the copy the window reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace STATUSTABLEDATA {
inline constexpr size_t kTableCapacity = 1100;  // characters the table can hold
inline constexpr size_t kTableLimit = 1000;     // the table is kept below this length
}  // namespace STATUSTABLEDATA

// mode 0 clears the table (row, column and text ignored); 1 appends text as a
// new row; 2 replaces cell (row, column), both counted from 1, adding empty
// cells when the row has fewer; any other mode does nothing. text is used
// without its trailing blanks. A change that would bring the table to
// kTableCapacity characters or more, or a row that does not exist, leaves the
// table unchanged. After a change the oldest rows are dropped while the table
// holds kTableLimit characters or more.
void STATUSTABLE_UPDATE(int32_t mode, int32_t row, int32_t column, std::string_view text);

// Drops the oldest rows while the table holds kTableLimit characters or more.
void STATUSTABLE_TRIM();

// The table as it stands (without trailing blanks); fit thread only.
std::string StatusTableText();
