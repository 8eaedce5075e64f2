// The fit screen's progress table: appending, replacing cells of any length,
// rows that do not exist, and the dropping of old rows at the length limit.
#include "core/fit/status_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/records/fstat_status_table.h"
#include "core/fit/fstatistics_module.h"

namespace {

using FSTATISTICSMODULE::statusRow;

void Reset(std::initializer_list<std::string> rows) {
  STATUSTABLE_UPDATE(0, -1, -2, "[UNUSED]");
  for (const std::string& row : rows) STATUSTABLE_UPDATE(1, 0, 0, row);
}

TEST(StatusTable, AppendsRowsAndReplacesCells) {
  struct Case {
    std::initializer_list<std::string> rows;
    int32_t row, column;
    std::string text, expected;
  };
  const Case cases[] = {
      {{}, 0, 0, "", ""},                                          // cleared table
      {{"a\tb"}, 0, 0, "", "a\tb\n"},                              // one appended row
      {{"x\ty"}, 1, 3, "new", "x\ty\tnew\n"},                      // cells added before the text
      {{"abc\td"}, 1, 1, "Z", "Z\td\n"},                           // longer old content removed whole
      {{"p\tq", "abc\td", "r"}, 2, 2, "long text  ", "p\tq\nabc\tlong text\nr\n"},  // trailing blanks dropped
      {{"a", "b", "c"}, 5, 1, "Z", "a\nb\nc\n"},                   // no row 5
      {{"a", "b", "c"}, 4, 1, "Z", "a\nb\nc\n"},                   // no row 4 either
      {{"a"}, 0, 1, "Z", "a\n"},                                   // rows count from 1
      {{"", "b"}, 1, 2, "Z", "\tZ\nb\n"},                          // an empty row gains its cells
      {{"a\t", "b"}, 1, 2, "Z", "a\tZ\nb\n"},                      // an empty last cell is replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Reset(c.rows);
    if (c.row != 0 || c.column != 0) STATUSTABLE_UPDATE(2, c.row, c.column, c.text);
    EXPECT_EQ(StatusTableText(), c.expected);
    EXPECT_EQ(FSTATTABLE::StatusTableCopy(), c.expected);
  }
}

TEST(StatusTable, OldestRowsAreDroppedBelowTheLimitAndTheRowFollows) {
  Reset({});
  const std::string row(99, 'r');  // 100 characters with its line feed
  for (int i = 0; i < 9; ++i) STATUSTABLE_UPDATE(1, 0, 0, row);
  statusRow = 9;
  STATUSTABLE_UPDATE(1, 0, 0, std::string(149, 'n'));  // 1,050 characters: one row must go
  EXPECT_EQ(StatusTableText().size(), 950u);
  EXPECT_EQ(statusRow, 8);
  EXPECT_EQ(StatusTableText().substr(800), std::string(149, 'n') + "\n");
}

TEST(StatusTable, AChangeReachingTheCapacityChangesNothing) {
  Reset({std::string(899, 'a')});
  statusRow = 1;
  const std::string before = StatusTableText();
  STATUSTABLE_UPDATE(1, 0, 0, std::string(200, 'b'));  // 900 + 200 = 1,100
  EXPECT_EQ(StatusTableText(), before);
  STATUSTABLE_UPDATE(2, 1, 2, std::string(200, 'c'));  // a cell of the same reach
  EXPECT_EQ(StatusTableText(), before);
  EXPECT_EQ(statusRow, 1);
  STATUSTABLE_UPDATE(2, 1, 2, std::string(150, 'c'));  // 1,051: kept, then its only row is dropped
  EXPECT_EQ(StatusTableText(), "");
  EXPECT_EQ(statusRow, 0);
}

}  // namespace
