/*
 * Checks how tab-separated status text becomes cells, columns, a current row and copied lines, and
 * how an alert's first byte, which carries flags and is not shown, steers its display.
 */
#include "util/fit_status_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace brunvel;

TEST(FitStatusRows, CellsAreSplitAtTabsTrimmedAtTheEndAndCut) {
  EXPECT_EQ(StatusRowCells("a\tb\t\tc  \t \r\n"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(StatusRowCells("  \t ").empty());
  // A cell keeps at most 49 characters.
  EXPECT_EQ(StatusRowCells(std::string(60, 'x'))[0].size(), 49u);
}

TEST(FitStatusRows, ColumnsAreTheLeadingNonEmptyHeadings) {
  EXPECT_EQ(StatusColumnCount("A\tB\tC"), 3);
  EXPECT_EQ(StatusColumnCount("A\tB\t\tD"), 2);
  EXPECT_EQ(StatusColumnCount("\tB"), 0);
  EXPECT_EQ(StatusColumnCount(""), 0);
}

TEST(FitStatusRows, TheCurrentRowIsTheOneBeforeTheLastOrTheLastFilledOfAnEquilibriumRun) {
  const std::vector<std::string> rows{"H", "a", "b", "", "", ""};
  EXPECT_EQ(StatusCurrentRow(rows, 1, 5, false), 4);
  EXPECT_EQ(StatusCurrentRow(rows, 1, 5, true), 2);
  // From row 3 on nothing is filled, so there is no current row and the result is -1.
  EXPECT_EQ(StatusCurrentRow(rows, 3, 5, true), -1);
}

TEST(FitStatusRows, TheAlertShowsTenLinesAndTheMouseOverLineOnBitFive) {
  // 0x21 is binary 100001, so bit five is set: of the twelve lines ten are kept and the mouse-over
  // line becomes the eleventh.
  std::string text = "\x21";
  for (int n = 0; n < 12; ++n) text += "line" + std::to_string(n) + "\n";
  const std::vector<std::string> lines = StatusAlertLines(text);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "line9");
  EXPECT_EQ(lines[10], "Mouse over for more information.");
  EXPECT_EQ(StatusAlertLines("\x01one"), (std::vector<std::string>{"one"}));
  EXPECT_TRUE(StatusAlertLines("").empty());
  // 0x1E is binary 11110: the low three bits, 110, give 6 and the two above them, 11, give 3.
  EXPECT_EQ(StatusAlertHoverCode("\x1E"), 6);
  EXPECT_EQ(StatusAlertFont("\x1E"), 3);
}

TEST(FitStatusRows, CopiedRowsAreTabSeparatedLines) {
  EXPECT_EQ(StatusRowsCopyText({"A\tB  ", "1\t2"}), "A\tB\n1\t2\n");
}

}  // namespace
