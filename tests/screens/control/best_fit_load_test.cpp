// Best-fit values from minimum files: which file is read, how values and
// codes are paired, where each code's value lands, what a hostile file cannot
// do, how loaded values pass on to linked data sets and copied species, and
// how a file that yields nothing is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "screens/control/best_fit_load.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;
using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::PromptCatcher;
using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;

// Follows best-fit values from a minimum file into the control record. A file name is derived from
// the control file's path, the text is parsed into values and codes that pair by position, and
// each pair is stored in the quantity its code names. The follow-up then copies values to linked
// data sets and copied species, so it has to run after storing. BestFitLoad is tested as the whole
// chain, including its messages and its display callback. One fixture supplies a scratch folder,
// the other a screen with a three-species model.
class BestFitFolder : public ::testing::Test {
 protected:
  BestFitFolder() {
    // Process id and test name keep tests that run in parallel out of each other's folders.
    dir_ = fs::temp_directory_path() / ("best_fit_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, since a stray numbered
    // file would change which one is chosen.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~BestFitFolder() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the file is complete on disk when
  // Write returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(BestFitFolder, TheHighestNumberedMinimumFileIsReadAndNumberZeroMeansTheUnnumberedOne) {
  // No minimum file exists yet, so the unnumbered name is built from the path alone and is no
  // proof that the file is there.
  EXPECT_EQ(BestFitFileName(Path("run.abc")), Path("run_01.min"));
  Write("run_01Min000.txt", "");
  EXPECT_EQ(BestFitFileName(Path("run.abc")), Path("run_01.min"));
  Write("run_01Min003.txt", "");
  Write("run_01Min012.txt", "");
  Write("run_01Min4x5.txt", "");   // not three digits
  Write("run_02Min099.txt", "");   // another data set
  Write("runs_01Min077.txt", "");  // another control file
  Write("run_01Min0999.txt", "");  // four digits
  // Of the files written, only 000, 003 and 012 fit this control file and data set 1, and 12 is
  // the highest. Each of the other names has a higher number or a malformed one, so a looser match
  // would show up here.
  EXPECT_EQ(BestFitFileName(Path("run.abc")), Path("run_01Min012.txt"));
  EXPECT_EQ(BestFitFileName(Path("run.ABC")), "") << "the extension is compared exactly";
  EXPECT_EQ(BestFitFileName(Path("missing/run.abc")), Path("missing/run_01.min"))
      << "a folder that cannot be listed has no numbered file";
}

// A compact number holds type and index together as type * 100000 + index: 400012 splits into 4
// and 12, 4200003 into 42 and 3. A number such as 1000 after a type is an ordinary index and stays
// whole.
TEST(MinCodesLineNormalize, ShortLinesAreRewrittenAsPairsAndFullLinesStay) {
  // Twenty numbers make a full line, which is returned untouched, even with 400012 at its end.
  const std::string full = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 400012";
  const struct {
    std::string in, out;
  } cases[] = {
      {"    4      1    30      2", " 4 1 30 2"},
      {" 400012", " 4 12"},
      {"    2      1 4200003", " 2 1 42 3"},
      {" 9 1000 1600002", " 9 1000 16 2"},
      {full, full},
      {"", ""},
      {" 4 99999999999", " 4"},  // a number beyond 32 bits ends the line
  };
  for (const auto& c : cases) EXPECT_EQ(MinCodesLineNormalize(c.in), c.out) << c.in;
}

// Twelve values are spread over four lines, three on each, starting on the marker's own line. The
// StdDev figure before the marker must not be counted as a value.
TEST(BestFitParse, ValuesAndCodesSpreadOverLinesPairOneToOne) {
  std::ostringstream text;
  text << "Brunvel test\nRun  1   Minimum 3\n*%* StdDev   =   1.25E-001 Params:  1.0E+000  2.0E+000  3.0E+000\n";
  text << "  4.0E+000  5.0E+000  6.0E+000\n  7.0E+000  8.0E+000  9.0E+000\n  1.0E+001  1.1E+001  1.2E+001\n";
  text << "Param codes:";
  // Ten pairs fill the first code line. The next line is short, so its 400012 is expanded to the
  // pair 4 12, which brings the codes to twelve.
  for (int i = 1; i <= 10; ++i) text << "    4  " << i;
  text << "\n   30  11   400012\n      # Radius\n";
  std::istringstream in(text.str());
  const BestFitValues fit = BestFitParse(in);
  ASSERT_EQ(fit.values.size(), 12u);
  ASSERT_EQ(fit.codes.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(fit.values[i], i + 1.0);
  EXPECT_EQ(fit.codes[9].type, 4);
  EXPECT_EQ(fit.codes[9].index, 10);
  EXPECT_EQ(fit.codes[10].type, 30);
  EXPECT_EQ(fit.codes[10].index, 11);
  EXPECT_EQ(fit.codes[11].type, 4) << "compact code on a short line";
  EXPECT_EQ(fit.codes[11].index, 12);
}

// Values and codes are limited separately, so the two lists can differ in length; code that pairs
// them must not assume equal sizes.
TEST(BestFitParse, NoMarkerAndHostileCountsStayBounded) {
  std::istringstream none("Run 1\nParam codes: 4 1\n");
  EXPECT_TRUE(BestFitParse(none).values.empty());

  std::string huge = " Params: 1.0 2.0 3.0";
  // Together with the first line this makes 5000 lines of three, or 15000 values, far above the
  // limit. The code line after them must still be found.
  for (int i = 1; i < 5000; ++i) huge += "\n 1.0 2.0 3.0";
  huge += "\nParam codes: 4 1\n";
  std::istringstream many(huge);
  const BestFitValues fit = BestFitParse(many);
  EXPECT_EQ(fit.values.size(), 4413u) << "the capacity of fit parameters";
  EXPECT_EQ(fit.codes.size(), 1u) << "codes stop where the file's end";

  // 2147483648 is one more than a signed 32-bit integer holds, so the second pair is dropped and
  // the first is kept.
  std::istringstream overflow(" Params: 1.0 2.0\nParam codes: 4 1 4 2147483648\n");
  EXPECT_EQ(BestFitParse(overflow).codes.size(), 1u) << "a code beyond 32 bits is not read";

  std::istringstream valuesBelow(" Params:\n 1.0 2.0\nParam codes: 4 1 4 2\n");
  const BestFitValues late = BestFitParse(valuesBelow);
  EXPECT_TRUE(late.values.empty()) << "the values begin on the marker's own line";
}

class BestFitStore : public ::testing::Test {
 protected:
  BestFitStore() : screen_(prefs_) {
    // Species C's molar mass is a copy of species A's (code 10 + 0).
    ModelRecord model = ControlTestModel("Pair", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                                         {{4, "M"}, {30, "s"}, {6, "e"}});
    // The first index is the parameter row, here M, and the second is the species, here C.
    model.velocityParams.calcType[0][2] = 10;
    ControlFileRecord& c = testing::CurrentModelSet(screen_, model);
    c.numDataSets = 3;
    // Clearing sets each entry to 0, which would mean linked to the first data set. Data sets that
    // stand alone therefore need an explicit -1.
    c.masterCell = {};
    c.masterCell[0] = -1;
    c.masterCell[1] = -1;
    // Links data set 3 to data set 2, counted from 1; the follow-up tests rely on this link.
    c.masterCell[2] = 1;
  }
  // Adds each code and its value together, so both lists stay paired by position as they are after
  // parsing.
  BestFitValues Fit(std::vector<std::pair<MinParamCode, double>> entries) {
    BestFitValues fit;
    for (const auto& [code, value] : entries) {
      fit.codes.push_back(code);
      fit.values.push_back(value);
    }
    return fit;
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

// An index is data set * 1000 + species or component, both counted from 1, with data set 0 for a
// global value. For example 2001 is data set 2, species 1, and 16 with 1000 is data set 1 with no
// species.
TEST_F(BestFitStore, EachCodeReachesItsQuantityWithItsMark) {
  ControlFileRecord& c = screen_.record();
  const BestFitValues fit = Fit({{{4, 2}, 51000.0},      // M of species B
                                 {{30, 3}, 4.5e-13},     // s of species C
                                 {{6, 2001}, 0.8},       // e of species A in data set 2
                                 {{6, 1}, 0.7},          // e of species A, global
                                 {{7, 1002}, 0.25},      // loading concentration of B in data set 1
                                 {{9, 2000}, 0.01},      // y offset of data set 2
                                 {{16, 1000}, 6.01},     // meniscus of data set 1
                                 {{17, 3000}, 7.2},      // base of data set 3
                                 {{10, 1}, 1e-4},        // kf of reaction 1
                                 {{11, 1}, 2e-5},        // kr
                                 {{12, 1}, 1e5}});       // Keq
  EXPECT_EQ(BestFitValuesStore(screen_, fit), 11);
  // Parameter rows follow the order of the model's list: M is row 0, s row 1 and e row 2.
  EXPECT_EQ(c.molPar[0][1], 51000.0);
  EXPECT_TRUE(c.molParFromFit[0][1]);
  EXPECT_EQ(c.molPar[1][2], 4.5e-13);
  // This array is indexed by species first and data set second, while loadConc has the data set
  // first. Both use [0][1] here but mean different things.
  EXPECT_EQ(c.molParCell[0][1], 0.8);
  EXPECT_TRUE(c.molParCellFromFit[0][1]);
  EXPECT_EQ(c.molPar[2][0], 0.7);
  EXPECT_EQ(c.loadConc[0][1], 0.25);
  EXPECT_TRUE(c.loadConcFromFit[0][1]);
  EXPECT_EQ(c.yOffset[1], 0.01);
  EXPECT_TRUE(c.yOffsetFromFit[1]);
  EXPECT_EQ(c.meniscus[0], 6.01);
  EXPECT_TRUE(c.meniscusFromFit[0]);
  EXPECT_EQ(c.base[2], 7.2);
  EXPECT_TRUE(c.baseFromFit[2]);
  EXPECT_EQ(c.kf[0], 1e-4);
  EXPECT_EQ(c.kr[0], 2e-5);
  EXPECT_EQ(c.Keq[0], 1e5);
  EXPECT_TRUE(c.kfFromFit[0] && c.krFromFit[0] && c.KeqFromFit[0]);
}

TEST_F(BestFitStore, CodesNamingNothingOfThisSetUpAreSkipped) {
  ControlFileRecord& c = screen_.record();
  // A full copy, since c refers to the live record that the store call works on.
  const ControlFileRecord before = c;
  const BestFitValues fit = Fit({{{40, 1}, 1.0},      // a type this screen does not load
                                 {{5, 1}, 1.0},       // a parameter the table lacks
                                 {{4, 4}, 1.0},       // species beyond the model
                                 {{4, 0}, 1.0},       // species 0
                                 {{4, 1001}, 1.0},    // data set on a global parameter
                                 {{6, 4001}, 1.0},    // data set beyond the loaded ones
                                 {{7, 1003}, 1.0},    // species C is no component
                                 {{9, 0}, 1.0},       // data set 0
                                 {{16, 33000}, 1.0},  // data set beyond 32
                                 {{10, 0}, 1.0},      // reaction 0
                                 {{12, 2}, 1.0},      // reaction beyond the model
                                 {{42, 1}, 1.0},      // the first component carries no fraction
                                 {{42, 4002}, 1.0},   // data set beyond the loaded ones
                                 {{4, -1}, 1.0}});
  // The result counts stored values, so 0 shows that each code was skipped, and a bad one doesn't
  // stop the rest from being examined.
  EXPECT_EQ(BestFitValuesStore(screen_, fit), 0);
  EXPECT_EQ(c.molPar, before.molPar);
  EXPECT_EQ(c.molParCell, before.molParCell);
  EXPECT_EQ(c.loadConc, before.loadConc);
  EXPECT_EQ(c.meniscus, before.meniscus);
  EXPECT_EQ(c.Keq, before.Keq);
  EXPECT_EQ(c.kf, before.kf);
  EXPECT_EQ(c.synBndyFrac, before.synBndyFrac);
}

// Index 2 decodes to data set 0, component 2. All 32 entries are set although only three data sets
// are loaded, and the first component becomes 1.0.
TEST_F(BestFitStore, SyntheticBoundaryFractionOfDataSetZeroSetsEveryDataSet) {
  ControlFileRecord& c = screen_.record();
  EXPECT_EQ(BestFitValuesStore(screen_, Fit({{{42, 2}, 0.3}})), 1);
  for (int d = 0; d < 32; ++d) {
    EXPECT_EQ(c.synBndyFrac[d][0], 1.0);
    EXPECT_EQ(c.synBndyFrac[d][1], 0.3);
    EXPECT_TRUE(c.synBndyFracFromFit[d][1]);
  }
  // A code that names a data set overrides just that one: 3002 changes entry 2, while entry 1
  // keeps 0.3.
  EXPECT_EQ(BestFitValuesStore(screen_, Fit({{{42, 3002}, 0.6}})), 1);
  EXPECT_EQ(c.synBndyFrac[2][1], 0.6) << "data set 3 is the third entry";
  EXPECT_EQ(c.synBndyFrac[1][1], 0.3);
}

TEST_F(BestFitStore, FollowUpPassesValuesToLinkedDataSetsAndCopiedSpecies) {
  ControlFileRecord& c = screen_.record();
  // Resets the row so that only the two components set below have known values to pass on.
  c.loadConc[1] = {};
  c.loadConc[1][0] = 0.5;
  c.loadConc[1][1] = 0.125;
  // Stores M of species A only; C's value has to come from the follow-up, through copy code 10.
  BestFitValuesStore(screen_, Fit({{{4, 1}, 40000.0}}));
  BestFitFollowUp(screen_);
  EXPECT_EQ(c.loadConc[2][0], 0.5) << "data set 3 is linked to data set 2";
  EXPECT_EQ(c.loadConc[2][1], 0.125);
  EXPECT_TRUE(c.loadConcFromFit[2][0] && c.loadConcFromFit[2][1]);
  EXPECT_FALSE(c.loadConcFromFit[1][0]) << "the data set that starts a run keeps its own";
  EXPECT_EQ(c.molPar[0][2], 40000.0) << "species C copies species A's molar mass";
}

TEST_F(BestFitFolder, LoadReportsAMissingFileOrMarkerAndLeavesTheDataAlone) {
  // Catches the prompts so that the messages can be counted and compared.
  PromptCatcher prompts;
  ControlScreenModel screen(ControlTestPreferences());
  screen.record().controlFilePath = Path("cell4.abc");
  int shown = 0;
  EXPECT_EQ(BestFitLoad(screen, [&] { ++shown; }), BestFitOutcome::kNoFile);
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.texts[0],
            "No best-fit information is available for the control file\ncell4.abc.\n\nTo have a fit store the "
            "best-fit parameters,\n   - click Output files... on the control screen,\n   - select the Minima "
            "tab,\n   - check \"Produce concentration files at minima\"");
  EXPECT_EQ(shown, 1) << "the control data are shown unchanged";
  // The wrong extension gives an empty file name and ends the load early: neither the prompt count
  // nor the display count moves.
  screen.record().controlFilePath = Path("cell4.ABC");
  EXPECT_EQ(BestFitLoad(screen, [&] { ++shown; }), BestFitOutcome::kNotControlFile);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(prompts.texts.size(), 1u);
}

// A file the user asked for that yields nothing is named with what it lacked,
// and the linked data set keeps its own loading concentrations, unmarked.
TEST_F(BestFitStore, AFileThatYieldsNothingIsNamedAndChangesNothing) {
  // This fixture has no folder of its own, so the test creates one.
  const fs::path dir = fs::temp_directory_path() / ("best_fit_none_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ControlFileRecord& c = screen_.record();
  c.controlFilePath = (dir / "cell5.abc").string();
  // Data set 2 heads the link to data set 3. If the follow-up ran despite an empty result, 0.5
  // would reach data set 3 and be marked as fitted, which the comparisons below would catch.
  c.loadConc[1][0] = 0.5;
  // The three cases are no marker at all, a marker without values, and values whose codes match
  // nothing: type 40 isn't loaded, and species 7 is beyond the three in the model.
  const struct {
    std::string text;
    BestFitOutcome outcome;
    std::string message;
  } cases[] = {
      {"Run 1\nno values here\n", BestFitOutcome::kNoValues, "\"cell5_01.min\" holds no best-fit values."},
      {" Params:\nParam codes: 4 1\n", BestFitOutcome::kNoValues, "\"cell5_01.min\" holds no best-fit values."},
      {" Params: 1.0 2.0\nParam codes: 40 1 4 7\n", BestFitOutcome::kNoneMatched,
       "\"cell5_01.min\" holds no best-fit values that match this control file's parameters."},
  };
  for (const auto& k : cases) {
    // Replaces the previous case's file and closes it before the load reads it.
    std::ofstream(dir / "cell5_01.min") << k.text;
    // A fresh answerer for each case restarts the message count, so exactly one message is
    // expected each time.
    ScriptedAnswerer answerer;
    ScopedCorePrompt routed(answerer);
    const ControlFileRecord before = c;
    int shown = 0;
    EXPECT_EQ(BestFitLoad(screen_, [&] { ++shown; }), k.outcome) << k.text;
    ASSERT_EQ(answerer.messages().size(), 1u) << k.text;
    EXPECT_EQ(answerer.messages()[0].text, k.message);
    // The display is refreshed even when nothing was loaded.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(c.loadConc, before.loadConc) << k.text;
    EXPECT_EQ(c.loadConcFromFit, before.loadConcFromFit) << k.text;
    EXPECT_EQ(c.molPar, before.molPar) << k.text;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brunvel
