// Tests of the control screen's layout decisions, size, criterion choice,
// shown control-file path and timing report.
#include "screens/control/control_screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brunvel {
namespace {

// The two flags choose the wording and the version text is appended unchanged, so "v1 x" keeps its
// inner blank. With both flags false the title is that of a fitting run.
TEST(ControlScreenLayoutTest, TitleNamesTheKindOfWork) {
  EXPECT_EQ(ControlScreenTitle(false, false, "v1 x"), "Control parameters for fitting run   Brunvel v1 x");
  EXPECT_EQ(ControlScreenTitle(true, false, "d"), "Equilibrium calculations   Brunvel d");
  EXPECT_EQ(ControlScreenTitle(false, true, "d"), "Kinetic calculations   Brunvel d");
}

// Type 7 checks the fallback: a number without a layout of its own turns every part off and gives
// the error caption, so it cannot pass for a fit or a simulation.
TEST(ControlScreenLayoutTest, AnalysisTypesShowTheirPagesAndCaptions) {
  struct Case {
    int type;
    bool criterion, simulationPage, analysisPage, extByCell;
    const char* caption;
  };
  const Case cases[] = {
      {0, true, false, true, true, "Store control file and start fit"},
      {1, false, true, false, false, "Store control file and simulate"},
      {2, false, false, true, false, "Store control file, do equilibrium calculation"},
      {3, false, false, false, false, "Store control file, do kinetic calculation"},
      {7, false, false, false, false, "Program error-please report it"},
  };
  for (const Case& c : cases) {
    const AnalysisTypeLayout layout = AnalysisTypeLayoutFor(c.type);
    EXPECT_EQ(layout.criterionEnabled, c.criterion) << c.type;
    EXPECT_EQ(layout.simulationPageShown, c.simulationPage) << c.type;
    EXPECT_EQ(layout.analysisPageShown, c.analysisPage) << c.type;
    EXPECT_EQ(layout.extByCellShown, c.extByCell) << c.type;
    EXPECT_EQ(layout.defaultButton, c.caption) << c.type;
  }
}

// Works by membership: every id from FittingControlIds must also be in KineticCalculatorHiddenIds,
// further ids must be hidden as well, and a few must stay out because the calculator still needs
// them.
TEST(ControlScreenLayoutTest, KineticCalculatorHidesMoreThanTheFittingControls) {
  const std::vector<int> fitting = FittingControlIds();
  const std::vector<int> hidden = KineticCalculatorHiddenIds();
  // The count is pinned as the sum of three groups, 73 ids, so a control added to or dropped from
  // the list shows up here even if both lists change together.
  EXPECT_EQ(fitting.size(), 9u + 8u + 56u);
  for (int id : fitting) EXPECT_NE(std::find(hidden.begin(), hidden.end(), id), hidden.end()) << id;
  for (int id : {2947, 3125, 1048, 1049, 1046, 1047})
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), id), hidden.end()) << id;
  for (int id : {3565, 1375, 1381})
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), id), hidden.end()) << id << ": the molar masses are typed there";
  const std::vector<int> rates = RateConstantIds();
  for (int id : {1310, 1311, 1277, 1288}) EXPECT_NE(std::find(rates.begin(), rates.end(), id), rates.end());
  EXPECT_EQ(std::find(rates.begin(), rates.end(), 1224), rates.end()) << "New starts the calculator's control file";
  EXPECT_EQ(std::find(rates.begin(), rates.end(), 1271), rates.end()) << "Keq stays editable";
}

// The products are 800.8, which gives 801, and 2.5, which gives 3. The second settles the rule for
// ties, since rounding half to even would give 2.
TEST(ControlScreenLayoutTest, SizeFollowsThePreferenceRoundedHalfAway) {
  EXPECT_EQ(ScaledDimension(1001, 0.8f), 801);
  EXPECT_EQ(ScaledDimension(700, 1.0f), 700);
  EXPECT_EQ(ScaledDimension(5, 0.5f), 3);
  EXPECT_EQ(ScaledDimension(640, 0.0f), 640) << "an unset preference keeps the designed size";
  // The 11 units left over split into 5 and 6, the odd one going to the second margin, so that
  // margins and page add up to 101. The outer parentheses keep the macro from splitting its
  // arguments at the commas in the braces.
  EXPECT_EQ(PageMargins(101, 90), (std::array<int, 2>{5, 6}));
}

// The page of the work keeps the height left over below the parameters; on a
// screen too small for both it takes what it wants up to three fifths.
TEST(ControlScreenLayoutTest, PanesShareTheHeightThePageFirst) {
  // In each row the two heights add up to the total. The three-fifths cap counts only when the
  // wishes do not fit: 450 + 400 exceeds 500, so the page stops at 300, while 100 + 400 fits
  // exactly and the page gets 400.
  const struct {
    int total, parametersWanted, pageWanted;
    PaneHeights expected;
  } cases[] = {
      {800, 400, 300, {400, 400}},  // room for both: the page takes the rest
      {500, 450, 400, {200, 300}},  // no room: the page three fifths, the parameters scroll
      {500, 100, 400, {100, 400}},  // a calculator's few rows: the page as much as it wants
      {500, 450, 100, {400, 100}},  // a short page wants no more than its rows
      {500, 420, 90, {410, 90}},    // the page all it wants, the parameters the rest
  };
  for (const auto& c : cases) {
    const PaneHeights heights = PaneHeightsShare(c.total, c.parametersWanted, c.pageWanted);
    EXPECT_EQ(heights.parameters, c.expected.parameters) << c.total << " " << c.parametersWanted << " " << c.pageWanted;
    EXPECT_EQ(heights.page, c.expected.page) << c.total << " " << c.parametersWanted << " " << c.pageWanted;
  }
}

// A criterion without a button becomes choice -1, and for -1 the second argument, the stored
// value, is returned. The loop passes 0 as stored value, so a correct result there can come from
// the choice alone. Choice 0 stands for the value 4 and overrides a stored 3.
TEST(ControlScreenLayoutTest, NoCriterionButtonKeepsTheStoredCriterion) {
  for (int32_t minimize : {4, 1, 2})
    EXPECT_EQ(MinimizeFromCriterionChoice(CriterionChoiceFromMinimize(minimize), 0), minimize);
  EXPECT_EQ(CriterionChoiceFromMinimize(3), -1);
  EXPECT_EQ(MinimizeFromCriterionChoice(-1, 3), 3);
  EXPECT_EQ(MinimizeFromCriterionChoice(0, 3), 4);
}

TEST(ControlScreenLayoutTest, PathBelowTheDataDirectoryLosesItsPrefix) {
  struct Case {
    const char* folder;
    const char* path;
    const char* shown;
    int prefix;
  };
  // A path is shortened when exactly one folder lies between the data directory and the file. The
  // prefix length includes the separator: "D:\Data\" has 8 characters. The match is
  // case-sensitive, must end at a separator, so "Database" does not count as "Data", and accepts
  // either kind of slash. An empty data directory shortens nothing.
  const Case cases[] = {
      {"D:\\Data", "D:\\Data\\Exp1\\run.abc", "Exp1\\run.abc", 8},
      {"D:\\Data", "D:\\Data\\Exp1\\Sub\\run.abc", "D:\\Data\\Exp1\\Sub\\run.abc", 0},
      {"D:\\Data", "E:\\run.abc", "E:\\run.abc", 0},
      {"D:\\Data", "D:\\Data\\run.abc", "D:\\Data\\run.abc", 0},
      {"D:\\Data", "D:\\data\\Exp1\\run.abc", "D:\\data\\Exp1\\run.abc", 0},
      {"/home/u/Data", "/home/u/Data/Exp1/run.abc", "Exp1/run.abc", 13},
      {"/home/u/Data/", "/home/u/Data/Exp1/run.abc", "Exp1/run.abc", 13},
      {"/home/u/Data", "/home/u/Data\\Exp1/run.abc", "Exp1/run.abc", 13},
      {"/home/u/Data", "/home/u/Database/x/run.abc", "/home/u/Database/x/run.abc", 0},
      {"/home/u/Data", "home/u/Data/Exp1/run.abc", "home/u/Data/Exp1/run.abc", 0},
      {"", "/a/b.abc", "/a/b.abc", 0},
  };
  for (const Case& c : cases) {
    const ControlPathShown shown = ControlFilePathShown(c.folder, c.path);
    EXPECT_EQ(shown.text, c.shown) << c.path;
    EXPECT_EQ(shown.prefixLength, c.prefix) << c.path;
    // Text left unedited must give back the exact path. The prefix is cut from the path itself, so
    // the row with the mixed separators gets its backslash back.
    EXPECT_EQ(ControlFilePathFromShown(c.path, shown.prefixLength, shown.text), c.path);
  }
  // An edited relative text is put behind the first 13 characters of the old path. A full path
  // typed instead replaces everything, as joining it to the prefix would name a file below the
  // data directory.
  EXPECT_EQ(ControlFilePathFromShown("/home/u/Data/Exp1/run.abc", 13, "Exp2/new.abc"), "/home/u/Data/Exp2/new.abc");
  EXPECT_EQ(ControlFilePathFromShown("/home/u/Data/Exp1/run.abc", 13, "/home/u/Other/Exp2/new.abc"),
            "/home/u/Other/Exp2/new.abc");
}

TEST(ControlScreenLayoutTest, TimingReportHasOneLinePerReadingAndTheTotal) {
  std::vector<int64_t> readings(21);
  // The readings run from 1000 to 1200 in steps of 10. Marks and readings are each reported
  // relative to their own first value, so mark 350 shows as 250 and reading 1010 as 10.
  for (size_t k = 0; k < readings.size(); ++k) readings[k] = 1000 + 10 * static_cast<int64_t>(k);
  const std::vector<std::string> lines = StartupTimingLines({100, 350, 400}, readings);
  ASSERT_EQ(lines.size(), 1u + 3u + 21u + 1u);
  EXPECT_EQ(lines[0], "LOC    TICKS SEC");
  EXPECT_EQ(lines[1], "Mn0        0 0.000");
  EXPECT_EQ(lines[2], "Mn1      250 0.250");
  EXPECT_EQ(lines[4], "  0        0 0.000");
  EXPECT_EQ(lines[5], "  1       10 0.010");
  // The total adds both spans: 400 - 100 = 300 for the marks and 1200 - 1000 = 200 for the
  // readings. A tick counts as a thousandth of a second.
  EXPECT_EQ(lines.back(), "TOT      500 0.500");
}

}  // namespace
}  // namespace brunvel
