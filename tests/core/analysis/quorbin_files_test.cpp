// The Quorbin output files: their names and folder, the order of the tables
// file's sections, the plot file's header by level, its nine-character fields
// and thinned error bars, and a file that cannot be created.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/analysis/quorbin_analyze.h"
#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/analysis/quorbin_plot_file.h"
#include "core/data/services/unit_table.h"
#include "tests/core/analysis/quorbin_fed_run.h"
#include "tests/support/temp_dir.h"

namespace QUORBIN {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns in the text, so a wrong line ending shows up in the
// comparisons. A path that cannot be opened gives an empty vector, which then fails the caller's
// size or content check.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps empty fields, so the count is the number of tabs plus one: "a\t\tb" gives three fields and
// an empty line gives one empty field. The header and column counts below rely on this.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

TEST(QuorbinOutputNames, InTheFolderGivenElseBesideTheData) {
  // The name comes from the data file's last path part without its extension, and the folder from
  // the second argument when that is not empty. The last case has no extension, so "abr" must
  // survive whole.
  const struct {
    const char* data;
    const char* folder;
    const char* tables;
  } cases[] = {
      {"/data/exp1/040505/125508/sample7.abr", "/data/exp1", "/data/exp1/sample7_QuorbinTables.txt"},
      {"/data/exp1/sample7.abr", "", "/data/exp1/sample7_QuorbinTables.txt"},
      {"/cells/s1.abr", "", "/cells/s1_QuorbinTables.txt"},
      {"/x/y/z/abr", "/x", "/x/abr_QuorbinTables.txt"},
  };
  for (const auto& c : cases) {
    const QuorbinOutputNames names = QuorbinOutputNamesFor(c.data, c.folder);
    EXPECT_EQ(names.tables, c.tables) << c.data;
    // Compares just the folder of the plot file; its name is checked where the analysis writes
    // run7_QuorbinPlot.txt.
    EXPECT_EQ(fs::path(names.plot).parent_path(), fs::path(c.tables).parent_path()) << c.data;
  }
  // Never the working directory: relative names are made whole.
  EXPECT_TRUE(fs::path(QuorbinOutputNamesFor("s.abr", "").tables).is_absolute());
  // A relative folder must be made absolute even when the data path already is.
  EXPECT_TRUE(fs::path(QuorbinOutputNamesFor("/a/s.abr", "out").tables).is_absolute());
}

TEST(QuorbinPlotFile, HeaderByLevelThinnedErrorsAndNineCharacterFields) {
  brunvel::testing::TempDir dir;
  const fs::path path = dir / "plot.txt";
  PointArray conc, r2, mn, dmn, zero;
  for (int i = 1; i <= 12; ++i) {
    conc(i) = 0.1f * i, r2(i) = 24.0f + 0.01f * i, mn(i) = 2.0f, dmn(i) = 0.05f;
  }
  zero.fill(0.0f);
  // Holds addresses in value, error pairs, so the arrays must outlive the write. The first three
  // pairs feed the Mn, Mw and My1 columns; the zero pairs behind them have no column at this
  // level.
  const QuorbinAverageArrays averages = {&mn, &dmn, &mn, &dmn, &mn, &dmn, &zero, &zero, &zero, &zero, &zero, &zero};
  // The unit has to be open before the write. The writer closes it itself, which is why the file
  // can be read back without a close here.
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(kPlotUnit, path.string(), "test", "WRITE", "REPLACE", "REWIND"), 0);
  QUORBIN_PLOTFILEWRITE(1, 0, 1, 0, 0, 12, 3, r2, conc, 3.29f, 1.0f, "title   ", averages);
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kPlotUnit));
  const auto lines = Lines(path);
  // Title, header and 12 points make 14 lines, so point i stands at index i + 1.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "title");
  EXPECT_EQ(lines[1], "conc\tr**2/2\tMn\tdMn\tMw\tdMw\tMy1\tdMy1\t1/Mn\td/Mn\t1/Mw\td/Mw\t1/My1\td/My1");
  for (int i = 1; i <= 12; ++i) {
    const auto f = Fields(lines[static_cast<size_t>(i + 1)]);
    ASSERT_EQ(f.size(), 14u);
    for (const auto& field : f) EXPECT_EQ(field.size(), 9u);
    EXPECT_NEAR(std::stod(f[0]), 0.329 * i, 1e-3);        // concentration scaled
    EXPECT_NEAR(std::stod(f[1]), 24.0 + 0.01 * i, 1e-3);  // r^2/2 never
    EXPECT_EQ(f[2], "2.000E+00");
    EXPECT_EQ(f[8], "5.000E-01");
    // Bars appear at every fifth point from the first; the points between carry zero. A printed
    // bar is twice the error passed in: 0.05 becomes 0.1, and for the reciprocal 0.1 / 2.0^2 =
    // 0.025.
    const bool bars = i == 1 || i == 6 || i == 11;
    EXPECT_EQ(f[3], bars ? "1.000E-01" : "0.000E+00") << i;
    EXPECT_EQ(f[9], bars ? "2.500E-02" : "0.000E+00") << i;
  }
  // Point 2 is printed with a zero error and a concentration of 0.658, yet the inputs still hold
  // 0.05 and 0.2: doubling, thinning and scaling must not reach the caller's data.
  EXPECT_EQ(dmn(2), 0.05f);  // the caller's arrays stay
  EXPECT_EQ(conc(2), 0.2f);
}

// Nine characters hold 2.000E+00 but not -2.000E+00, which needs ten, so a negative value fills
// its field with asterisks and the columns keep their width. An average of zero does the same to
// its reciprocal column.
TEST(QuorbinPlotFile, NegativeAndInfiniteValuesAreAsterisks) {
  brunvel::testing::TempDir dir;
  const fs::path path = dir / "plot.txt";
  PointArray conc, r2, mn, zero;
  zero.fill(0.0f);
  for (int i = 1; i <= 2; ++i) conc(i) = 1.0f, r2(i) = 24.0f, mn(i) = i == 1 ? -2.0f : 0.0f;
  const QuorbinAverageArrays averages = {&mn, &zero, &mn, &zero, &mn, &zero, &zero, &zero, &zero, &zero, &zero, &zero};
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(kPlotUnit, path.string(), "test", "WRITE", "REPLACE", "REWIND"), 0);
  QUORBIN_PLOTFILEWRITE(1, 0, 1, 0, 0, 2, 3, r2, conc, 1.0f, 1.0f, "t", averages);
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Fields(lines[2])[2], "*********");
  EXPECT_EQ(Fields(lines[3])[8], "*********");  // 1/0
}

using QuorbinFiles = QuorbinFedRun;

TEST_F(QuorbinFiles, WritingFilesLeavesBothInTheFolderGivenInTheirOrder) {
  brunvel::testing::TempDir dir;
  fs::create_directories(dir / "exp" / "cells");
  // In r^2/2 the logarithm of this signal has the constant slope 1.3, so the weight average must
  // be 1.3 at all radii. That gives the plot file check below a known answer.
  Feed([](double x) { return 0.1 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs args = Args(false);
  // Overrides the quadratics set by Args, because cubics are what bring the plot file to six
  // averages: 2 + 6 x 4 = 26 columns.
  args.quadratics = 0;
  // The data file is never created; its path supplies the name alone. Its folder differs from the
  // output folder, so finding the files in the latter shows that outputFolder was used.
  args.path = (dir / "exp" / "cells" / "run7.abr").string();
  args.outputFolder = dir.path().string();
  args.writeFiles = 1;
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kTablesUnit));
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kPlotUnit));

  const auto tables = Lines(dir.path() / "run7_QuorbinTables.txt");
  std::vector<std::string> order;
  for (const std::string& line : tables) {
    for (const char* mark : {" STANDARD DEVIATION", "Average std", "GRADIENT AT MENISCUS", "SMOOTH DATA", "RUN NO.",
                             "MOMENTS AT MIDPOINT", "I R-SQ/2", " I  R-SQ/2", " CHARGE INDEPENDENT"}) {
      // A mark counts when it starts at index 20 or earlier, which admits the first heading behind
      // its 19 blanks and ignores the same words further along a line.
      if (line.find(mark) != std::string::npos && line.find(mark) <= 20) order.push_back(mark);
    }
    // On an empty line the search returns npos, and adding one wraps to 0, the line's size, so
    // empty lines pass while lines made of blanks fail.
    EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << "trailing blanks: " << line;
  }
  // The whole list is compared, so a missing, repeated or displaced section fails. "RUN NO." is
  // expected twice, and the two R-SQ/2 headings differ just in their blanks.
  const std::vector<std::string> expected = {
      " STANDARD DEVIATION", "Average std", "GRADIENT AT MENISCUS", "SMOOTH DATA", "RUN NO.",
      "MOMENTS AT MIDPOINT", "I R-SQ/2",    " I  R-SQ/2",           "RUN NO.",     " CHARGE INDEPENDENT"};
  EXPECT_EQ(order, expected);

  const auto plot = Lines(dir.path() / "run7_QuorbinPlot.txt");
  ASSERT_GT(plot.size(), 100u);
  EXPECT_EQ(plot[0], "fed run");
  EXPECT_EQ(Fields(plot[1]).size(), 26u);  // cubics reach the six-average section
  // Mw within 1 % of the species' sigma on every line.
  int withBars = 0;
  for (size_t k = 2; k < plot.size(); ++k) {
    const auto f = Fields(plot[k]);
    EXPECT_NEAR(std::stod(f[4]), 1.3, 0.013) << k;
    if (std::stod(f[5]) != 0.0) ++withBars;
  }
  // About one line in five carries a bar. With 280 data lines that is 56, and 53 to 59 are
  // accepted.
  EXPECT_NEAR(withBars, (plot.size() - 2) / 5.0, 3.0);
}

TEST_F(QuorbinFiles, AnAnalysisThatStopsAfterOpeningTheFilesKeepsTheEarlierFiles) {
  brunvel::testing::TempDir dir;
  fs::create_directories(dir / "exp" / "cells");
  // The temporary stream closes at the end of this statement, so the earlier result is on disk
  // before the analysis starts.
  std::ofstream(dir / "flat_QuorbinTables.txt") << "an earlier result\n";
  Feed([](double) { return 0.001; });  // nothing reaches the start concentration
  QuorbinAnalyzeArgs args = Args(true);
  args.path = (dir / "exp" / "cells" / "flat.abr").string();
  args.outputFolder = dir.path().string();
  args.writeFiles = 1;
  QUORBIN_ANALYZE(args, kFedRunJob);
  // Searching backwards from position 0 tests for a prefix, which leaves the message free to add
  // details after it.
  EXPECT_EQ(args.message.rfind(kQuorbinNotEnoughData, 0), 0u) << args.message;
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kTablesUnit));
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kPlotUnit));
  EXPECT_EQ(Lines(dir.path() / "flat_QuorbinTables.txt"), std::vector<std::string>{"an earlier result"});
  EXPECT_FALSE(fs::exists(dir / "flat_QuorbinPlot.txt"));
  // No ".part" file may remain beside the outputs after the stop. The iterator does not descend,
  // so exp/cells is not searched.
  for (const auto& entry : fs::directory_iterator(dir.path())) EXPECT_NE(entry.path().extension(), ".part");
}

TEST_F(QuorbinFiles, AFileThatCannotBeCreatedIsNamedAndNothingStaysOpen) {
  brunvel::testing::TempDir dir;
  fs::create_directories(dir / "exp" / "cells");
  // A directory of that name blocks the creation of the tables file, whatever rights the user has.
  // The signal fed is one that analyses well, so opening the file is the step under test.
  fs::create_directories(dir / "run7_QuorbinTables.txt");  // a folder in its place
  Feed([](double x) { return 0.1 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs args = Args(true);
  args.path = (dir / "exp" / "cells" / "run7.abr").string();
  args.outputFolder = dir.path().string();
  args.writeFiles = 1;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_NE(args.message.find("run7_QuorbinTables.txt"), std::string::npos) << args.message;
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kTablesUnit));
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kPlotUnit));
}

}  // namespace
}  // namespace QUORBIN
