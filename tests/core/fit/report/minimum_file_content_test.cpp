// A minimum file's data lines are written by a direct path for ordinary
// numbers; every line must be the one the general Fortran editor writes, for
// ordinary numbers, the edges of each field (rounding up into another
// exponent or width, stars, three-digit exponents, zeros of either sign) and
// values that are not numbers.
#include "core/fit/report/minimum_file_content.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// The line as the general editor writes it.
std::string EditorLine(const MinimumFileTable& table, int32_t j) {
  std::string line = FortranWrite("(3X,I5)", j);
  for (const MinimumFileTable::Column& column : table.columns) {
    if (j < column.first || j > column.last) {
      line += std::string(55, ' ');
      continue;
    }
    const auto at = static_cast<size_t>(j - column.first);
    const double o = column.observed[at], c = column.calculated[at];
    line += FortranWrite("(F10.5,3ES15.5)", column.radius[at], o, c, o - c);
  }
  return std::string(TrailingBlanksTrimmed(line));
}

TEST(MinimumFileContent, DataLinesAreTheGeneralEditorsForEveryKindOfNumber) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> edges = {0.0,       -0.0,       1.0,        -1.0,      9.999995,  9.9999949, -9.999995,
                                     99999.99999, 999999.0, -99999.0,   0.000004,  -0.000004, 0.5,       -0.5,
                                     1e99,      9.999996e99, 1e100,     -1e100,    1e-99,     1e-100,    1e-300,
                                     5e-324,    1e308,      -1e308,     inf,       -inf,      nan,       6.01,
                                     999999.5,  99999.95,   999.999995, 0.000005,  1e-22,     1e22,      1e27};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> power(-12, 12);
  MinimumFileTable table;
  table.first = 99990;
  table.last = 100002;  // across the five digits of (3X,I5)
  MinimumFileTable::Column& column = table.columns.emplace_back();
  column.first = table.first;
  for (const double r : edges)
    for (const double o : edges) {
      column.radius.push_back(r);
      column.observed.push_back(o);
      column.calculated.push_back(edges[static_cast<size_t>(column.radius.size()) % edges.size()]);
    }
  for (int k = 0; k < 20000; ++k) {
    column.radius.push_back(5.8 + 0.0007 * k);
    column.observed.push_back(mantissa(random) * std::pow(10.0, power(random)));
    column.calculated.push_back(mantissa(random) * std::pow(10.0, power(random)));
  }
  // Halves of the last digit shown, the hardest roundings, and their neighbours.
  std::uniform_int_distribution<int> sixDigits(100000, 999999);
  for (int k = 0; k < 20000; ++k) {
    const double half = (sixDigits(random) + 0.5) * std::pow(10.0, power(random) - 5);
    const double next = std::nextafter(half, k % 2 == 0 ? 0.0 : 1e300);
    column.radius.push_back((sixDigits(random) + 0.5) * 1e-5 * (k % 3 == 0 ? -1.0 : 1.0));
    column.observed.push_back(k % 2 == 0 ? half : -next);
    column.calculated.push_back(k % 5 == 0 ? 0.0 : next / 3.0);
  }
  column.last = column.first + static_cast<int32_t>(column.radius.size()) - 1;
  // A second column shorter than the first, so that some lines end blank.
  table.columns.push_back({table.first, table.first + 3, {6.0, 6.1, 6.2, 6.3}, {1, 2, 3, 4}, {4, 3, 2, 1}});
  table.last = column.last;
  for (int32_t j = table.first - 3; j <= table.last + 1; ++j)
    ASSERT_EQ(MinimumFileTableLine(table, j), EditorLine(table, j)) << j;
}

// A table of many blocks, as a team formats it, against its lines one by one;
// and a text given up writes no more.
TEST(MinimumFileContent, ATableOfManyBlocksIsWrittenLineByLineInOrderUnlessAbandoned) {
  MinimumFileTable table{1, 3000, {}};
  for (int32_t k = 0; k < 5; ++k) {
    MinimumFileTable::Column& column = table.columns.emplace_back();
    column.first = 1 + 400 * k;
    column.last = 3000 - 300 * k;
    for (int32_t j = column.first; j <= column.last; ++j) {
      column.radius.push_back(5.9 + 1e-4 * j);
      column.observed.push_back(std::sin(0.01 * j + k));
      column.calculated.push_back(std::cos(0.02 * j - k));
    }
  }
  std::string expected = "head\n";
  for (int32_t j = table.first; j <= table.last; ++j) expected += MinimumFileTableLine(table, j) + "\n";
  MinimumFileContent content;
  content.line("head");
  content.table(table);
  testing::TempDir dir;
  WholeFileWriter file(dir / "content.txt");
  ASSERT_TRUE(content.writeTo(file));
  ASSERT_TRUE(file.commit());
  std::ifstream in(dir / "content.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), expected);

  const std::atomic<bool> abandoned = true;
  WholeFileWriter given(dir / "given up.txt");
  EXPECT_FALSE(content.writeTo(given, abandoned));
}

TEST(MinimumFileContent, LinesAndTablesAreWrittenInTheirOrder) {
  MinimumFileContent content;
  content.line("head");
  content.table({1, 2, {{1, 1, {6.5}, {1.0}, {0.5}}}});
  content.line("between");
  content.table({3, 3, {}});
  content.line("tail");
  testing::TempDir dir;
  WholeFileWriter file(dir / "content.txt");
  ASSERT_TRUE(content.writeTo(file));
  ASSERT_TRUE(file.commit());
  std::ifstream in(dir / "content.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "head\n"
            "       1   6.50000    1.00000E+00    5.00000E-01    5.00000E-01\n"
            "       2\n"
            "between\n"
            "       3\n"
            "tail\n");
}

}  // namespace
}  // namespace brunvel
