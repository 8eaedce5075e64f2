// The check before storing: one row per check (the state that provokes it,
// its number and message), the questions' answers, the run-data list and its
// limit, the limits rule, the place of the file, the numbered output name,
// the experiment-information proposals, and what a store writes or, when a
// write fails, leaves alone.
#include "screens/control/store_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/data/values/core_capacities.h"
#include "files/cell_data_file_writer.h"
#include "files/recent_file_list.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/last_control_file.h"
#include "tests/screens/control/store_test_setup.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::Bits;
using testing::ScriptedAnswerer;
using testing::StoreSetup;
using testing::StoredRun;

// StoreSetup supplies a screen, a record, a request and a scripted answerer in a state that passes
// the check. Joined with the gtest fixture it is built anew for each TEST_F, and the table test
// below creates it directly.
class StoreChecksTest : public ::testing::Test, public StoreSetup {};

// The untouched setup has to pass without a box. The other tests spoil one thing in it, so when
// this one fails their numbers mean little.
TEST_F(StoreChecksTest, ValidFitIsStoredWithItsRecentEntryAndAsLastFile) {
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_TRUE(std::filesystem::exists(C().controlFilePath));
  EXPECT_TRUE(outcome_.controlPathAccepted);
  EXPECT_EQ(C().pathPrefixLength, 0);
  std::vector<RecentFileEntry> entries;
  // The read returns the number of entries, so 1 also shows that one store adds one entry, not
  // several.
  ASSERT_EQ(RecentFilesRead(kRecentControlFilesList, entries), 1);
  EXPECT_EQ(entries[0].path, C().controlFilePath);
  EXPECT_EQ(entries[0].kind, 'F');
  EXPECT_EQ(entries[0].associatedFile, prefs_.actPathModel + "/ModelInfo.txt");
  EXPECT_EQ(TheLastControlFile().path, C().controlFilePath);
  EXPECT_EQ(TheLastControlFile().analysisLetter, 'F');
  EXPECT_TRUE(answerer_.messages().empty()) << LastText();
}

// Each row changes a valid setup just enough to reach one check. The checks stop at the first
// fault, so a row must not trip an earlier one, and some rows therefore set more fields than the
// one they are about.
TEST(StoreChecks, EachCheckStopsWithItsNumberAndMessage) {
  struct Case {
    const char* what;
    // Changes the record or the rest of the setup before the check. It works on the objects inside
    // the setup, so the check sees the change.
    std::function<void(ControlFileRecord&, StoreSetup&)> provoke;
    bool storeOnly;
    // The number the check returns. 0 means stored, so a refusal needs a number of its own.
    int code;
    const char* message;  // the start of the last box
  };
  const Case cases[] = {
      {"no model", [](auto&, auto& t) { t.screen_.currentSlot = kWorkingSlot; }, false, 1,
       "A model must be chosen before you can store a control file"},
      {"no name", [](auto&, auto& t) { t.request_.controlFileName.clear(); }, false, 2,
       "You need to specify a name for the new control file"},
      {"file in the data folder itself", [](auto& c, auto& t) { c.controlFilePath = t.Path("data/fit.abc"); }, false, 3,
       "A control file must sit in an experiment folder one level below the data folder."},
      {"a folder that only begins like the data folder",
       [](auto& c, auto& t) { c.controlFilePath = t.Path("data2/exp/fit.abc"); }, false, 3,
       "A control file must sit in an experiment folder one level below the data folder."},
      {"Keq outside its range", [](auto& c, auto&) { c.KeqLo[0] = 2e4; }, false, 4,
       "The equilibrium constant for the reaction A + A = B must be in the range 20000 - 1e+20"},
      {"log-fitted kf not positive", [](auto& c, auto&) { c.Keq[0] = NO_VALUE, c.kf[0] = 0, c.kfLog[0] = true; }, false,
       7, "Because you are doing a log fit, the forward rate constant for the reaction A + A = B must be >0"},
      {"Keq, kf and kr all given", [](auto& c, auto&) { c.kf[0] = 1, c.kr[0] = 1e-4; }, false, 11,
       "You cannot specify an equilibrium constant and both forward and reverse rate constants"},
      {"no kinetic constant", [](auto& c, auto&) { c.Keq[0] = NO_VALUE; }, false, 10,
       "Since no equilibrium constant was given for the reaction A + A = B,  you need to specify both"},
      {"kinetic model with a fitted rate constant",
       [](auto& c, auto& t) {
         // Keq is cleared because an equilibrium constant beside both rate constants is refused as
         // number 11. With kf released, the kinetic model has a fitted rate constant, which is
         // what this row is about.
         t.screen_.slots()[0].isKinetic = 1;
         c.Keq[0] = NO_VALUE, c.kf[0] = 1, c.kr[0] = 1, c.kfHeld[0] = false;
       },
       false, 75, "For kinetic models such as Dimer, rate constants are not yet fittable"},
      {"no criterion", [](auto& c, auto&) { c.minimize = 0; }, false, 14, "Select one of the measures of fit"},
      {"Levenberg-Marquardt with absolute deviations", [](auto& c, auto&) { c.fitMethod = 2, c.minimize = 2; }, false,
       15, "Levenberg-Marquardt can only fit using chi^2 or standard deviation"},
      {"model with errors", [](auto&, auto& t) { t.screen_.slots()[0].velocityParams.errorFlag = true; }, false, 16,
       "This model has one or more errors"},
      {"required molar mass missing", [](auto& c, auto& t) {
         // The first index of molPar is the parameter, 0 for molar mass and 1 for the
         // sedimentation coefficient, and the second is the species. A blank molar mass is refused
         // here because the model marks it as required in rq at the same position.
         c.molPar[0][1] = NO_VALUE;
         t.screen_.slots()[0].velocityParams.rq[0][1] = 1;
       },
       false, 17, "Molar mass is missing for the species B"},
      {"s outside its limits", [](auto& c, auto&) { c.molPar[1][0] = 2e6; }, false, 18,
       "Sed coeff for the species A must be in the range 0 - 1e+06"},
      {"99 grid points", [](auto& c, auto&) { c.ptsMenToBase = 99; }, false, 21,
       "The number of points between meniscus and base of cell must be in the range 100 - 10000"},
      {"10001 grid points", [](auto& c, auto&) { c.ptsMenToBase = 10001; }, false, 21, "The number of points"},
      {"blank grid points for a run", [](auto& c, auto&) { c.ptsMenToBase = -1; }, false, 21, "The number of points"},
      {"fixed standard deviation of 0", [](auto& c, auto&) { c.weighting[0].weightingChoice = 3, c.weighting[0].stdDevUser = 0; }, false, 69,
       "The weighting for cell 1 is invalid"},
      {"run not found", [](auto& c, auto&) { c.cellRun[0].reset(); }, false, 54,
       "Brunvel was unable to locate 1 of the 1 specified datasets."},
      {"cell data file cut short",
       [](auto& c, auto& t) {
         // Stored by the program's writer, then cut in half: there, but not loaded.
         const std::string path = t.Path("data/exp/run.abr");
         std::filesystem::create_directories(t.Path("data/exp"));
         CellScanData2 run = testruns::SingleWavelengthRun();
         std::string error;
         // A failed ASSERT inside a lambda leaves the lambda and not the test, so the row would
         // still be checked afterwards. The streamed error tells a failed setup from a failed
         // check.
         ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, path, error)) << error;
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         // The run is unset just as in the "run not found" row. The file on disk makes the
         // difference: there the data set cannot be located, here it is found but cannot be read,
         // and both stop with 54.
         c.cellRun[0].reset();
       },
       false, 54, "These cell data files were found but cannot be read:\n\nCell 1: "},
      {"missing I-scan file",
       [](auto& c, auto&) { c.syntheticBoundary[0] = -2, c.syntheticBoundaryInit[0] = "/nonexistent/i.ra1"; }, false,
       60,
       "Error in I-scan path for synthetic boundary fit, cell 1\n\nPath: /nonexistent/i.ra1\nError code 2: No such file "
       "or directory"},
      {"blank iteration count", [](auto& c, auto&) { c.maxIter = -1; }, false, 23,
       "Maximum number of iterations must be >0 (you cannot leave it blank)"},
      {"no cell data file name", [](auto& c, auto&) { c.cellFile[0].baseName.clear(); }, false, 25,
       "Cell data file 1 must be filled in"},
      {"blank loading concentration", [](auto& c, auto&) { c.loadConc[0][0] = NO_VALUE; }, false, 27,
       "load conc for component 1, run 1 must be filled in; you cannot leave it blank"},
      {"equilibrium and velocity runs",
       [](auto& c, auto&) {
         // The second run is filled in completely, with scans, concentration, limits and fit
         // range, so that the mix of an equilibrium run and a velocity run is the one thing left
         // to refuse.
         c.numDataSets = 2;
         c.cellFile[1] = c.cellFile[0];
         c.cellRun[1] = StoredRun(true);
         c.scansToFit[1] = Bits(5, 5);
         c.loadConc[1][0] = 0.5, c.loadConcLo[1][0] = 0.01, c.loadConcHi[1][0] = 50, c.yOffset[1] = 0;
         c.fitRangeStart[1] = 6.05, c.fitRangeEnd[1] = 7.1;
       },
       false, 32, "All 2 runs must be either equilibrium (you chose 1) or sedimentation velocity (you chose 1)"},
      {"nothing fitted", [](auto& c, auto&) { c.KeqHeld[0] = true; }, false, 40,
       "Since you have not specified any parameters to be fitted,  there is nothing to do."},
      {"loading concentration outside its limits", [](auto& c, auto&) { c.loadConc[0][0] = 60; }, false, 47,
       "Your initial guess for Loading concentration of component 1 in cell 1 is incorrect"},
      {"equilibrium calculator with g/L and no molar mass",
       [](auto& c, auto&) { c.equilibriumCalculator = true, c.molPar[0][0] = NO_VALUE; }, false, 79,
       "The loading concentration of component 1 (A) is in g/L, but the molar mass of A is not known"},
      {"equilibrium calculator with g/L and a molar mass of 0",
       [](auto& c, auto&) { c.equilibriumCalculator = true, c.molPar[0][0] = 0; }, false, 79,
       "The loading concentration of component 1 (A) is in g/L"},
      {"Monte Carlo without full minimum files",
       [](auto& c, auto&) {
         c.ErrEstMeth = 2;
         c.minOutput.PRODUCE = 1;
         c.minOutput.PRODUCE2 = 1;
       },
       false, 49, "You have to produce a full \".min\" file to do Monte Carlo error estimation."},
      {"meniscus missing in the run", [](auto& c, auto&) { c.cellRun[0]->cellInfo.xMeniscus[0] = NO_VALUE; }, false, 51,
       "You cannot fit this data, because\n\nMeniscus is missing for run 1 (use preprocessor to locate it)"},
      {"meniscus beyond the base", [](auto& c, auto&) {
         // The meniscus of 7.5 lies beyond the cell base at 7.2. Its limits are widened to 5 - 8
         // because the default maximum is 7, and the guess would otherwise be refused for its
         // limits before it is compared with the base.
         c.meniscusGiven[0] = true, c.meniscus[0] = 7.5, c.meniscusLo[0] = 5, c.meniscusHi[0] = 8;
         c.fitRangeStart[0] = 7.5;
       },
       false, 53, "The radius of the meniscus must be less than that of the base for run 1"},
  };
  for (const Case& k : cases) {
    // A new setup for each row keeps one row's changes, queued answers and messages out of the
    // next.
    StoreSetup t;
    k.provoke(t.C(), t);
    EXPECT_EQ(t.Check(k.storeOnly), k.code) << k.what << ": " << t.LastText();
    // rfind with position 0 can match only at the start, so it tests for a prefix. The tail of a
    // message may change without breaking the row.
    EXPECT_EQ(t.LastText().rfind(k.message, 0), 0u) << k.what << ": " << t.LastText();
    // A refusal must come before anything is written, so no control file may be left behind.
    EXPECT_FALSE(std::filesystem::exists(t.Path("data/exp/fit.abc"))) << k.what;
  }
}

// The same blanks stop a fit: no iteration count gives 23, no loading concentration 27, no grid
// points 21. When the file is merely stored they are allowed, so that an unfinished setup can be
// saved.
TEST_F(StoreChecksTest, StoreOnlyAllowsBlanksAndOnlyWarns) {
  ControlFileRecord& c = C();
  c.exitAction = 0;
  c.Keq[0] = NO_VALUE;  // no constant at all: held
  c.ptsMenToBase = -1;
  c.maxIter = -1;
  c.loadConc[0][0] = NO_VALUE;
  c.KeqHeld[0] = false;
  screen_.slots()[0].velocityParams.errorFlag = true;
  c.cellRun[0]->cellInfo.xMeniscus[0] = NO_VALUE;  // the run data are checked only for a run
  ASSERT_EQ(Check(true), 0) << LastText();
  // The check changes the record it is given: KeqHeld was set to false above and comes back true.
  // Callers must expect the record to differ after a successful check.
  EXPECT_TRUE(c.KeqHeld[0]);
  EXPECT_TRUE(c.loadConcHeld[0][0]) << "an unset loading concentration is held";
  // The faulty model, number 16 for a fit, is the one thing still reported. The box has the error
  // icon, yet the store goes on.
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(LastText().rfind("Warning: This model has one or more errors", 0), 0u);
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Error);
}

TEST_F(StoreChecksTest, TheEquilibriumCalculatorNeedsNoMeasureOfFit) {
  // Its Compute group is disabled, so the screen reads back no criterion.
  C().equilibriumCalculator = true;
  // The value 0 means no criterion and would stop a fit with number 14.
  C().minimize = 0;
  EXPECT_EQ(Check(), 0) << LastText();
  // Other boxes are not ruled out, so the texts are searched for the two criterion messages
  // instead of expecting no box at all.
  for (const PromptRequest& message : answerer_.messages()) {
    EXPECT_EQ(message.text.find("measures of fit"), std::string::npos) << message.text;
    EXPECT_EQ(message.text.find("Levenberg-Marquardt can only fit"), std::string::npos) << message.text;
  }
}

// 2A = B conserves mass only when M(B) = 2 M(A): with B given A's molar mass
// half the dimerised mass would vanish from the total g/L.
TEST_F(StoreChecksTest, TheKineticCalculatorAsksWhenMolarMassesDoNotBalance) {
  C().kineticCalculator = true;
  C().initialEquilKinMeth[0] = 1;
  ASSERT_EQ(Check(), 0) << LastText();  // 2 x 25000 = 50000: balanced
  EXPECT_TRUE(answerer_.messages().empty()) << LastText();
  // Species B now weighs as much as A, so the left side is 2 x 25000 = 50000 and the right side
  // 25000.
  C().molPar[0][1] = 25000;
  // Answers are queued before the check runs, because the box is answered inside the call.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Check(), 80);
  EXPECT_EQ(LastText(),
            "The molar masses do not balance the reaction\nA + A = B: 2 x 25000 = 50000 g/mol on the left, 25000 = "
            "25000 g/mol on the right\n\nso the total g/L will not stay constant during the calculation. Type the "
            "molar masses in the Molar mass row, or let the model editor calculate a species' molar mass as the sum "
            "over its reaction.\n\nDo you want to continue?");
  EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Warning);
  // The record is unchanged and only the answer differs, which shows that number 80 is a question
  // that can be passed and not a refusal.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(Check(), 0) << LastText();
}

// The ending is compared with its case, so "Run1.ABC" does not count as having one and ".abc" is
// added behind it. The record's own path is changed. The values 100 and 10000 are the ends of the
// allowed range, while 99 and 10001 are refused in the table above.
TEST_F(StoreChecksTest, AnExactEndingAndGridPointBoundsPass) {
  C().controlFilePath = Path("data/exp/Run1.ABC");
  C().ptsMenToBase = 100;
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_EQ(C().controlFilePath, Path("data/exp/Run1.ABC.abc"));
  C().ptsMenToBase = 10000;
  EXPECT_EQ(Check(), 0) << LastText();
}

// Both limit arrays are blanked for all parameters and species. If the unset marker were used as a
// number, the range check would refuse valid guesses.
TEST_F(StoreChecksTest, UnsetMolecularParameterLimitsAreTheirTypesDefaults) {
  // As the fit takes them: no refusal naming the unset marker as a range.
  for (auto* limits : {&C().molParLo, &C().molParHi})
    for (auto& row : *limits) row.fill(NO_VALUE);
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_TRUE(answerer_.messages().empty()) << LastText();
}

TEST_F(StoreChecksTest, QuestionsStopOnNoAndGoOnWithYes) {
  // Two velocity runs with different standard deviations for the same data type.
  ControlFileRecord& c = C();
  c.numDataSets = 2;
  c.cellFile[1] = c.cellFile[0];
  c.cellRun[1] = StoredRun();
  c.scansToFit[1] = Bits(5, 5);
  c.fitRangeStart[1] = 6.05, c.fitRangeEnd[1] = 7.1;
  c.loadConc[1][0] = 0.5, c.loadConcLo[1][0] = 0.01, c.loadConcHi[1][0] = 50;
  // The weight is 1 / sd^2: 0.01 gives 10000 and 0.02 gives 2500. Both cells hold the same data
  // type, so the fit would count one four times as heavily as the other, which is why the check
  // asks.
  c.weighting[0].weightingChoice = 3, c.weighting[0].stdDevUser = 0.01;
  c.weighting[1].weightingChoice = 3, c.weighting[1].stdDevUser = 0.02;
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Check(), 68);
  EXPECT_EQ(LastText(),
            "WARNING: Cells 2 and 1 have the same data type, R, but different std deviations, and so will be weighted "
            "differently\r\nCell  Std dev  Weight\r\n2  0.020000  2500.000000\r\n1  0.010000  10000.000000\r\nDo you "
            "want to proceed?\r\n\nTo change the weighting of a cell for fitting, load the control file, right-click "
            "on a cell, and select \"Weights for this cell\".");
  // The question is asked again on each check, as an earlier Yes is not remembered. The later
  // steps have to queue this answer first.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(Check(), 0) << LastText();

  // A fit range reaching outside the cell asks; No stops.
  c.fitRangeEnd[0] = 7.3;
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // the weights again
  // Belongs to the second box: the fit range now ends at 7.3, beyond the cell base at 7.2. The
  // number returned, 52, is that of the question answered with No, not of the one passed before
  // it.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Check(), 52);
  EXPECT_EQ(LastText().rfind("The range to fit is 6.050000 - 7.300000 for run 1, but meniscus = 6.000000 and base = "
                             "7.200000",
                             0),
            0u) << LastText();

  // F-statistics wanted with no level anywhere asks.
  c.fitRangeEnd[0] = 7.1;
  // F-statistics needs a confidence level on some parameter. With the fit range back at 7.1 the
  // range question is gone, so the second answer reaches this one.
  c.FStatistics = true;
  c.meniscusFStatConfLev[0] = 0.9;  // meniscus and base levels do not count
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Check(), 71);
  EXPECT_EQ(LastText().rfind("You specified that F-statistics was to be used to estimate error", 0), 0u);
}

TEST_F(StoreChecksTest, AFailedWriteLeavesTheRecentListAndTheLastFileAlone) {
  // Seeds the last file with a known path, so that a failed store that replaced it would show.
  TheLastControlFile() = {"/before.abc", 'F'};
  C().controlFilePath = Path("data/gone/fit.abc");  // its folder does not exist
  // A folder that is not there yet passes the check of the place, so the failure appears at the
  // write itself. It has its own return value, apart from the numbered checks.
  EXPECT_EQ(Check(), kStoreWriteFailed);
  std::vector<RecentFileEntry> entries;
  // An empty list and a list that cannot be read both count as no entry, hence "at most 0".
  EXPECT_LE(RecentFilesRead(kRecentControlFilesList, entries), 0);
  EXPECT_EQ(TheLastControlFile().path, "/before.abc");
}

// Each of the four runs lacks three things: meniscus, cell base and fit range. Runs 1 to 3 fill
// the box with nine lines, then the closing line follows and run 4 is not mentioned. The faults
// are gathered in one box, so the user does not meet them one by one.
TEST(RunDataCheck, CollectsUpToTheLimitInOneBox) {
  ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const PreferenceValues prefs = testing::ControlTestPreferences();
  ControlScreenModel screen(prefs);
  ControlFileRecord& c = screen.record();
  c.numDataSets = 4;
  for (int d = 0; d < 4; ++d) {
    c.cellRun[d] = StoredRun();
    c.cellRun[d]->cellInfo.xMeniscus[0] = c.cellRun[d]->cellInfo.xCellBase[0] = NO_VALUE;
    c.fitRangeStart[d] = NO_VALUE;
    c.scansToFit[d] = Bits(5, 5);
  }
  EXPECT_FALSE(RunDataCheck(screen, false));
  ASSERT_EQ(answerer.messages().size(), 1u);
  std::string expected = "You cannot fit this data, because\n";
  for (int d = 1; d <= 3; ++d)
    expected += "\nMeniscus is missing for run " + std::to_string(d) + " (use preprocessor to locate it)\nCell base is "
                "missing for run " + std::to_string(d) + " (use preprocessor to locate it)\nRange to fit is missing "
                "for run " + std::to_string(d) + " (use preprocessor to choose range)";
  expected += "\nMaximum errors reached; no more checking will be done";
  EXPECT_EQ(answerer.messages()[0].text, expected);
}

// Bits(5, 1) selects one scan out of five. The selection stays the same while the run changes from
// equilibrium to velocity, so the kind of data alone decides. No scan at all has its own message.
TEST(RunDataCheck, OneScanIsEnoughOnlyForEquilibriumData) {
  ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const PreferenceValues prefs = testing::ControlTestPreferences();
  ControlScreenModel screen(prefs);
  ControlFileRecord& c = screen.record();
  c.numDataSets = 1;
  c.fitRangeStart[0] = 6.1, c.fitRangeEnd[0] = 7.0;
  c.scansToFit[0] = Bits(5, 1);
  c.cellRun[0] = StoredRun(true);
  EXPECT_TRUE(RunDataCheck(screen, false));
  c.cellRun[0] = StoredRun(false);
  EXPECT_FALSE(RunDataCheck(screen, false));
  EXPECT_EQ(answerer.messages().back().text,
            "You cannot fit this data, because\n\nOnly one scan was selected for run 1; a minimum of two are required");
  c.scansToFit[0] = Bits(5, 0);
  EXPECT_FALSE(RunDataCheck(screen, false));
  EXPECT_NE(answerer.messages().back().text.find("No scans were selected for run 1"), std::string::npos);
}

// Doubtful limits raise a question, and Yes answers just that. The guess is still tested: 3 with
// limits 1 and 1 fails after Yes, with a second box for the error. With nonNegative false, the
// range -2 to 5 passes without a box.
TEST(LimitsCheck, SuspiciousLimitsAskAndYesPassesOnlyValidOnes) {
  struct Case {
    double guess, minimum, maximum;
    bool nonNegative;
    PromptAnswer answer;
    bool passes;
    size_t boxes;
  };
  const Case cases[] = {
      {1, 0, 2, true, PromptAnswer::No, true, 0},           // fine: no box
      {1, 1, 1, true, PromptAnswer::Yes, true, 1},          // equal limits ask
      {1, 1, 1, true, PromptAnswer::No, false, 1},
      {3, 1, 1, true, PromptAnswer::Yes, false, 2},         // a guess outside stays wrong after Yes
      {-3, -2, -5, true, PromptAnswer::Yes, false, 3},      // reversed and negative: two errors and the question
      {-1, -2, 5, false, PromptAnswer::No, true, 0},        // negative allowed
      {1, NO_VALUE, NO_VALUE, true, PromptAnswer::No, true, 0},  // unset limits take the type's 0 .. 1e50
  };
  for (const Case& k : cases) {
    ScriptedAnswerer answerer;
    testing::ScopedCorePrompt prompt(answerer);
    // The answer is queued even for rows that show no box. The answerer is new in each round, so
    // an unused answer cannot reach the next row.
    answerer.nextMessageAnswer(k.answer);
    EXPECT_EQ(LimitsCheck(12, k.guess, k.minimum, k.maximum, "Keq", k.nonNegative, ""), k.passes)
        << k.guess << " " << k.minimum << " " << k.maximum;
    EXPECT_EQ(answerer.messages().size(), k.boxes) << k.guess << " " << k.minimum << " " << k.maximum;
  }
  ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  // The first argument picks the defaults for unset limits. Type 12 above allows 0 to 1e50, while
  // type 16 has 5 to 7, so a guess of 4.5 is refused and the message shows the defaults as the
  // limits.
  EXPECT_FALSE(LimitsCheck(16, 4.5, NO_VALUE, NO_VALUE, "meniscus", true, ""));
  EXPECT_EQ(answerer.messages()[0].text,
            "Your initial guess for meniscus is incorrect\n\nYou have minimum = 5, maximum = 7,\nbut your initial guess "
            "= 4.5 \n\nYou can change the limits by shift-left-clicking on the parameter.");
}

// The place is judged by folders and not by how the text begins: "data2" starts like the root but
// is another folder, and "/exp/../../x" climbs out of it again. Links are followed too, so a link
// inside the root counts as the place it leads to.
TEST(ControlFilePlace, NeedsAnExperimentFolderInsideTheRoot) {
  testing::TempDir dir;
  const std::string root = (dir / "data").string();
  std::filesystem::create_directories(dir / "data" / "exp");
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "data" / "link");
  EXPECT_TRUE(ControlFilePlaceAcceptable(root + "/exp/a.abc", root));
  EXPECT_TRUE(ControlFilePlaceAcceptable(root + "/new/deeper/a.abc", root)) << "folders yet to be made";
  EXPECT_FALSE(ControlFilePlaceAcceptable(root + "/a.abc", root));
  EXPECT_FALSE(ControlFilePlaceAcceptable(root + "2/exp/a.abc", root));
  EXPECT_FALSE(ControlFilePlaceAcceptable(root + "/exp/../../x/a.abc", root));
  EXPECT_FALSE(ControlFilePlaceAcceptable(root + "/link/a.abc", root)) << "a link leading out";
  EXPECT_FALSE(ControlFilePlaceAcceptable((dir / "DATA" / "exp" / "a.abc").string(), root)) << "case is kept";
}

// Trailing separators are dropped before the two folders are compared, so "/home/ann/Brunvel" and
// "/home/ann/Brunvel/" give one line. Different folders are joined by OR, and an empty one is left
// out. The root "/" must keep its single separator.
TEST(ControlFilePlace, TheRefusalShowsEachDataFolderOnceWithoutADoubledSeparator) {
  struct Case {
    const char* actual;
    const char* byDefault;
    const char* forms;
  };
  const Case cases[] = {
      {"/home/ann/Brunvel", "/home/ann/Brunvel/", "/home/ann/Brunvel/<experiment folder>/<control filename>.abc"},
      {"/data/", "/home/ann/Brunvel",
       "/data/<experiment folder>/<control filename>.abc\nOR\n/home/ann/Brunvel/<experiment folder>/<control "
       "filename>.abc"},
      {"", "/home/ann/Brunvel//", "/home/ann/Brunvel/<experiment folder>/<control filename>.abc"},
      {"/", "", "/<experiment folder>/<control filename>.abc"},
  };
  for (const Case& k : cases) EXPECT_EQ(ControlFilePlaceForms(k.actual, k.byDefault), k.forms) << k.actual;
}

TEST_F(StoreChecksTest, AFileOutsideTheDataFolderIsRefusedWithTheFormItMustHave) {
  // The default data folder differs from the actual one by its last separator alone, so the
  // message must show one form without an OR.
  request_.defPathData = Path("data") + "/";
  C().controlFilePath = Path("elsewhere/fit.abc");
  EXPECT_EQ(Check(), 3);
  EXPECT_EQ(LastText(), "A control file must sit in an experiment folder one level below the data folder.\n\nThe path "
                        "you have given is\n" +
                            Path("elsewhere/fit.abc") + "\nbut the path must look like\n" + Path("data") +
                            "/<experiment folder>/<control filename>.abc\n\nUse \"Cancel\" to exit without writing "
                            "a control file.");
}

// A name is kept if it lies in an experiment folder below either of the two data folders. The last
// case has no ending, which does not matter for this question.
TEST(ControlFileName, AskedForWhenEmptyOrOutsideEveryExperimentFolder) {
  testing::TempDir dir;
  const std::string data = (dir / "data").string();
  const std::string other = (dir / "other").string();
  EXPECT_TRUE(ControlFileNameWanted("", data, other));
  EXPECT_TRUE(ControlFileNameWanted("fit.abc", data, other)) << "a bare name";
  EXPECT_TRUE(ControlFileNameWanted(data + "/fit.abc", data, other)) << "no experiment folder";
  EXPECT_FALSE(ControlFileNameWanted(data + "/exp/fit.abc", data, other));
  EXPECT_FALSE(ControlFileNameWanted(other + "/exp/fit", data, other));

}

// The Save As for a new control file opens where a name typed is accepted.
TEST(ControlFileSaveFolder, OpensInAnExperimentFolderTheStoreAccepts) {
  testing::TempDir home;
  const std::string data = (home / "Brunvel").string();
  // The model editor's folder is there from the start, so the first expectation shows that it does
  // not count as an experiment folder.
  std::filesystem::create_directories(home / "Brunvel" / "ModelEditor");
  const ControlFileFolders folders{"", data, data + "/ModelEditor", data, data};
  ControlFileRecord c;
  EXPECT_EQ(ControlFileSaveFolder(c, folders), data) << "no experiment folder yet: the data folder";
  std::filesystem::create_directories(home / "Brunvel" / "older");
  std::filesystem::create_directories(home / "Brunvel" / "albumin");
  // The times are set an hour apart because two folders made one after the other could carry the
  // same time, and the choice of the newest would then be left to chance.
  std::filesystem::last_write_time(home / "Brunvel" / "older",
                                   std::filesystem::last_write_time(home / "Brunvel" / "albumin") -
                                       std::chrono::hours(1));
  EXPECT_EQ(ControlFileSaveFolder(c, folders), data + "/albumin") << "the experiment changed last, not the models";
  ControlFileFolders recent = folders;
  recent.recentControlFile = data + "/older/fit.abc";
  EXPECT_EQ(ControlFileSaveFolder(c, recent), data + "/older") << "the most recent control file's experiment";
  recent.recentControlFile = data + "/fit.abc";
  EXPECT_EQ(ControlFileSaveFolder(c, recent), data + "/albumin") << "a refused place is never offered";
  // The data set's folder wins over the recent file and over the newest folder. It was not created
  // here, so it is offered without having to exist.
  c.cellFile[0].DirAndNameSet(data + "/lysozyme", "run1.abr");
  EXPECT_EQ(ControlFileSaveFolder(c, recent), data + "/lysozyme") << "the experiment of the first data set";
}

// A free name is returned unchanged. Otherwise the number goes up until no file has it: 007 and
// 008 exist, so 009 is next. A name without a number starts at _001, and 999 grows to 1000 instead
// of wrapping round.
TEST(SimulationOutputNumbered, CountsUpPastExistingFiles) {
  testing::TempDir dir;
  for (const char* name : {"x_007.abr", "x_008.abr", "y.abr", "z_999.abr"}) std::ofstream(dir / name) << "x";
  EXPECT_EQ(SimulationOutputNumbered((dir / "x_007.abr").string()), (dir / "x_009.abr").string());
  EXPECT_EQ(SimulationOutputNumbered((dir / "y.abr").string()), (dir / "y_001.abr").string());
  EXPECT_EQ(SimulationOutputNumbered((dir / "z_999.abr").string()), (dir / "z_1000.abr").string());
  EXPECT_EQ(SimulationOutputNumbered((dir / "free.abr").string()), (dir / "free.abr").string());
}

TEST_F(StoreChecksTest, LoadingConcentrationsInMolesAreCheckedInGramsPerLitre) {
  C().loadConcType[0][0] = 0;
  // Type 3 marks the value as a ratio to component 1, and the last argument passes that on.
  const auto convert = [this](int units, int type, int species, double x) {
    return LoadConcConvert(screen_, units, type, species, x, type == 3);
  };
  // Species 1 is B at 50000 g/mol, so 2e-5 mol/L becomes 1 g/L. The ratio of 0.5 below is
  // multiplied by B's molar mass and divided by A's, 0.5 x 50000 / 25000 = 1.
  EXPECT_DOUBLE_EQ(convert(1, 0, 1, 2e-5), 2e-5 * 50000);
  EXPECT_DOUBLE_EQ(convert(1, 3, 1, 0.5), 0.5 * 50000 / 25000) << "a ratio to component 1's species";
  EXPECT_EQ(convert(0, 0, 1, 0.7), 0.7);
  EXPECT_EQ(convert(2, 0, 1, 0.7), 0.7) << "unknown units stay";
  C().molPar[0][1] = NO_VALUE;
  // Without a molar mass there is nothing to convert with. The result is the unset marker, so that
  // no number in the wrong unit is compared with the limits.
  EXPECT_EQ(convert(1, 0, 1, 2e-5), NO_VALUE);
}

}  // namespace
}  // namespace brunvel
