/*
 * Covers the text handling between the fit's status lines and what the screen shows or copies:
 * tab-separated rows become cells, columns and fields, an alert's leading byte steers its display,
 * and a number format from the style is checked before use. Most cases sit right at a limit, so
 * the lengths and counts used here are deliberate.
 */
#include "screens/fit/fit_status_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace brunvel;

TEST(FitStatusRows, CellsAreSplitAtTabsTrimmedAtTheEndAndCut) {
  // An empty cell in the middle keeps its place so later cells stay under their headings; empty
  // cells at the end are dropped.
  EXPECT_EQ(StatusRowCells("a\tb\t\tc  \t \r\n"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(StatusRowCells("  \t ").empty());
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
  // Outside an equilibrium run the row is last - 1 = 4, even though that row is empty. Otherwise
  // the search stays within the given rows, and -1 means none is filled.
  EXPECT_EQ(StatusCurrentRow(rows, 1, 5, false), 4);
  EXPECT_EQ(StatusCurrentRow(rows, 1, 5, true), 2);
  EXPECT_EQ(StatusCurrentRow(rows, 3, 5, true), -1);
}

TEST(FitStatusRows, TheAlertShowsTenLinesAndTheMouseOverLineOnBitFive) {
  // 0x21 has bit five (0x20) set, so the hover line follows the ten lines kept of twelve; 0x01
  // below lacks it.
  std::string text = "\x21";
  for (int n = 0; n < 12; ++n) text += "line" + std::to_string(n) + "\n";
  const std::vector<std::string> lines = StatusAlertLines(text);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "line9");
  EXPECT_EQ(lines[10], "Mouse over for more information.");
  EXPECT_EQ(StatusAlertLines("\x01one"), (std::vector<std::string>{"one"}));
  EXPECT_TRUE(StatusAlertLines("").empty());
  EXPECT_EQ(StatusAlertHoverCode("\x1E"), 6);
  EXPECT_EQ(StatusAlertFont("\x1E"), 3);
}

TEST(FitStatusRows, CopiedRowsAreTabSeparatedLines) {
  EXPECT_EQ(StatusRowsCopyText({"A\tB  ", "1\t2"}), "A\tB\n1\t2\n");
}

TEST(FitStatusRows, TheFStatisticsTableSplitsIntoRowsUntilAnEmptyOrOverlongLine) {
  EXPECT_EQ(FStatTableRows("Var\tDir\nk1\t+\n"), (std::vector<std::vector<std::string>>{{"Var", "Dir"}, {"k1", "+"}}));
  EXPECT_EQ(FStatTableRows("a\n\nb\n").size(), 1u);  // an empty line ends it
  EXPECT_EQ(FStatTableRows("a\n" + std::string(298, 'x') + "\nb").size(), 1u);
  EXPECT_EQ(FStatTableRows("a\n" + std::string(297, 'x') + "\nb").size(), 3u);
  // Trailing blanks are cut before the length is judged, so this long line still counts as "b".
  EXPECT_EQ(FStatTableRows("a\nb   " + std::string(2000, ' ')).back(), std::vector<std::string>{"b"});
  std::string many;
  // Each line takes 3 characters with its line break, so 333 lines fill the 999 exactly and no
  // "cd" line is reached.
  for (int n = 0; n < 400; ++n) many += n < 333 ? "ab\n" : "cd\n";
  EXPECT_EQ(FStatTableRows(many).size(), 333u);  // only the first 999 characters count
  EXPECT_TRUE(FStatTableRows("").empty());
}

TEST(FitStatusRows, NmerValuesTakeTheStylesFormatOnlyWhenItIsOneDoubleConversion) {
  EXPECT_EQ(NmerValueText("%15.8E", 0.5), " 5.00000000E-01");
  EXPECT_EQ(NmerValueText("%.3f", 0.5), "0.500");
  EXPECT_EQ(NmerValueText("c=%g%%", 0.5), "c=0.5%");
  // Each of these would make printf read something other than exactly one double, or is incomplete
  // or empty, so the default format is used instead.
  for (const char* unsafe : {"%s", "%n", "%g %g", "%d", "", "%15.8"})
    EXPECT_EQ(NmerValueText(unsafe, 0.5), " 5.00000000E-01") << unsafe;
  // Fields are counted from 1, and one past the end gives an empty text.
  EXPECT_EQ(StatusRowField("a\tb\tc", 2), "b");
  EXPECT_EQ(StatusRowField("a\tb", 3), "");
}

}  // namespace
