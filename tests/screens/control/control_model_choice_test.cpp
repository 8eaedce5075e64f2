// Analysing or simulating, limits from the model, the parameter rows of known
// meaning, the simulated run's wavelengths, a new control file, and the small
// services the control-file reader shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/control/control_file_services.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;
using testing::PromptCatcher;

// A model of one reaction, A + B = C, whose fit flags and limits differ from place to place, so
// that a test can tell from a number which row or constant it came from.
class ControlModelChoiceTest : public ::testing::Test {
 protected:
  ControlModelChoiceTest() : screen_(prefs_) {
    ModelRecord model = ControlTestModel("Pair", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                                         {{4, "M"}, {30, "s"}, {6, "e"}});
    // Constant 0 is K, so the model fits K of reaction 1, and on the next line s of C. What has no
    // flag is expected to be held after AnalyzeModeSet(true).
    model.fitFlags[0][0] = 1;
    model.velocityParams.fit[1][2] = 1;
    // The second index is 0 for the lower and 1 for the upper limit: K of reaction 1 may lie
    // between 1e-3 and 1e9.
    model.kineticValues[0][0][0] = 1e-3;
    model.kineticValues[0][1][0] = 1e9;
    for (int p = 0; p < 3; ++p)
      for (int s = 0; s < 96; ++s) {
        // Limits depend on the row only: row 1 (s) gets 1.5 to 101 and row 2 (e) gets 2.5 to 102.
        model.velocityParams.rangeLow[p][s] = p + 0.5;
        model.velocityParams.rangeHigh[p][s] = p + 100.0;
      }
    model.loadConcentrations[0] = {0.01, 5.0, 0, 0, 0};
    model.loadConcentrations[1] = {0.1, 2.0, 0, 0, 0};
    testing::CurrentModelSet(screen_, model);
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(ControlModelChoiceTest, ParamRowsFindKeepsTheLaterOfARepeatedCode) {
  ModelParamTable table;
  // Type 4 stands in rows 0 and 2, and the later row wins. Type 6 stands in the last row, so it is
  // found only if the whole table is searched.
  table.types = {4, 30, 4, 5, 0, 0, 0, 6};
  ControlFileRecord& c = screen_.record();
  EXPECT_EQ(screen_.ParamRowsFind(8, table), 8);
  EXPECT_EQ(c.paramRowM, 2);
  EXPECT_EQ(c.paramRowS, 1);
  EXPECT_EQ(c.paramRowPSV, 3);
  EXPECT_EQ(c.extCoeffPar, 7);
  // With a count of 3 the rows beyond are ignored although the table still holds types 5 and 6
  // there. Rows found by the earlier call must be reset, or they would point past the table in
  // use.
  screen_.ParamRowsFind(3, table);
  EXPECT_EQ(c.paramRowPSV, -1) << "a row the new table lacks goes back to -1";
  EXPECT_EQ(c.extCoeffPar, -1);
  EXPECT_EQ(c.paramRowD, -1);
}

TEST_F(ControlModelChoiceTest, LimitsFromModelAllOrOnlyUnset) {
  ControlFileRecord& c = screen_.record();
  // Type 0 and units 0 match how the model states its loading limits, so those of B can be
  // compared without conversion.
  c.loadConcType[0][1] = 0;
  c.loadConcUnits[0][1] = 0;
  c.KeqLo[0] = 5.0;
  c.molParHi[1][0] = 7.0;
  // True fills only limits that are still unset, so the 5.0 and 7.0 entered above survive. False,
  // further down, replaces them with the model's.
  screen_.LimitsFromModel(true);
  EXPECT_EQ(c.KeqLo[0], 5.0) << "a set limit stays";
  EXPECT_EQ(c.KeqHi[0], 1e9);
  EXPECT_EQ(c.molParHi[1][0], 7.0);
  EXPECT_EQ(c.molParLo[1][0], 1.5);
  EXPECT_EQ(c.molParCellHi[2][31], 102.0) << "per data set for the extinction coefficient";
  EXPECT_EQ(c.loadConcLo[0][1], 0.1) << "same source and units: the model's own limits";
  screen_.LimitsFromModel(false);
  EXPECT_EQ(c.KeqLo[0], 1e-3);
  EXPECT_EQ(c.molParHi[1][0], 101.0);
}

TEST_F(ControlModelChoiceTest, ParamLimitsRefreshByType) {
  FakeControlView view;
  screen_.ViewSet(&view);
  ControlFileRecord& c = screen_.record();
  // A limit that differs from the model's 1e9, so that a refresh of the reaction constants becomes
  // visible. The types in the loop must leave it alone, and type 3 must replace it.
  c.KeqHi[0] = 5.0;
  for (int type : {1, 7, 22, 23, 31}) screen_.ParamLimitsRefresh(type);
  EXPECT_TRUE(view.operations.empty());
  EXPECT_EQ(c.KeqHi[0], 5.0);
  screen_.ParamLimitsRefresh(3);
  EXPECT_EQ(c.KeqHi[0], 1e9) << "the reaction constants' limits from the model";
  EXPECT_TRUE(view.operations.empty());
  screen_.ParamLimitsRefresh(17);
  EXPECT_EQ(view.operations, std::vector<ControlScreenOperation>{ControlScreenOperation::kLimitSummaryFill});
}

TEST_F(ControlModelChoiceTest, LoadingLimitsConvertToTheDataSetUnits) {
  ControlFileRecord& c = screen_.record();
  // Limits in g/L become molar through the component's own M: with M of B at 40, 0.1 g/L becomes
  // 0.0025 mol/L and 2 g/L becomes 0.05 mol/L.
  c.molPar[0][1] = 40.0;  // M of B
  c.molPar[0][0] = 20.0;  // M of A
  c.loadConcUnits[2][1] = 1;  // mol/L where the model gives g/L
  c.loadConcType[2][1] = 0;
  screen_.CellFieldsFromParamTable(2, false);
  EXPECT_DOUBLE_EQ(c.loadConcLo[2][1], 0.1 / 40.0);
  EXPECT_DOUBLE_EQ(c.loadConcHi[2][1], 2.0 / 40.0);
  c.loadConcType[3][1] = 3;  // a ratio in g/L where the model gives a value
  c.loadConcUnits[3][1] = 0;
  screen_.CellFieldsFromParamTable(3, false);
  EXPECT_DOUBLE_EQ(c.loadConcLo[3][1], 1.0 / 0.01 * 0.1);
  EXPECT_DOUBLE_EQ(c.loadConcHi[3][1], 1.0 / 5.0 * 2.0);
  c.molPar[0][1] = NO_VALUE;
  // A value that no conversion here would produce, so it can only remain if the limit was not
  // written.
  c.loadConcLo[2][1] = 9.0;
  screen_.CellFieldsFromParamTable(2, false);
  EXPECT_EQ(c.loadConcLo[2][1], 9.0) << "no molar mass: the limit keeps its value";
}

TEST_F(ControlModelChoiceTest, AnalyzeTakesTheModelsFitFlagsAndPoints) {
  ControlFileRecord& c = screen_.record();
  c.simulation = true;
  c.loadConcHeld[4][3] = true;
  c.yOffsetHeld[7] = true;
  // The flag decides whether the model's defaults are applied. Without it only the mode changes,
  // and the holds set above stay.
  screen_.AnalyzeModeSet(false);
  EXPECT_FALSE(c.simulation);
  EXPECT_TRUE(c.loadConcHeld[4][3]) << "without the flag nothing else changes";
  screen_.AnalyzeModeSet(true);
  // A held value is one that is not fitted, so these flags are the inverse of the model's: K and s
  // of C are released, kf and s of B are held. Loadings and offsets are released as well.
  EXPECT_FALSE(c.KeqHeld[0]);
  EXPECT_TRUE(c.kfHeld[0]);
  EXPECT_FALSE(c.molParHeld[1][2]);
  EXPECT_TRUE(c.molParHeld[1][1]);
  EXPECT_FALSE(c.loadConcHeld[4][3]);
  EXPECT_FALSE(c.yOffsetHeld[7]);
  EXPECT_EQ(c.ptsMenToBase, 700);
  // The default number of points depends on the kind of run at the time of the call: 700 for
  // velocity and 600 for equilibrium, which fitType selects.
  c.fitType = true;
  screen_.AnalyzeModeSet(true);
  EXPECT_EQ(c.ptsMenToBase, 600);
}

TEST_F(ControlModelChoiceTest, SimulateLeavesOneRunAndHoldsEverything) {
  FakeControlView view;
  screen_.ViewSet(&view);
  ControlFileRecord& c = screen_.record();
  c.numDataSets = 3;
  for (int d = 0; d < 3; ++d) c.cellRun[d] = std::make_shared<CellScanData2>(screen_.cellInfo);
  // Scan index 0 is a valid boundary and -1 means none. A test for "greater than zero" would leave
  // this one in place.
  c.syntheticBoundary[0] = 0;
  // Three kinds of values are released first: a rate constant, a per-data-set value and a boundary
  // fraction. A simulation fits nothing, so each of them must end up held.
  c.kfHeld[0] = false;
  c.molParCellHeld[2][5] = false;
  c.synBndyFracHeld[1][1] = false;
  c.noiseSpectrumPath = "noise.txt";
  screen_.SimulateModeSet(true, nullptr);
  EXPECT_TRUE(c.simulation);
  EXPECT_EQ(c.numDataSets, 1);
  ASSERT_NE(c.cellRun[0], nullptr);
  EXPECT_EQ(c.cellRun[0]->ScanCount(), 1);
  EXPECT_EQ(c.cellRun[1], nullptr);
  EXPECT_EQ(c.cellRun[2], nullptr);
  EXPECT_EQ(c.syntheticBoundary[0], -1) << "scan index 0 is cleared too";
  EXPECT_TRUE(c.kfHeld[0] && c.molParCellHeld[2][5] && c.synBndyFracHeld[1][1]);
  EXPECT_EQ(c.simSettings.nOutputGridPts, 1600);
  EXPECT_EQ((view.texts[{ControlPage::kSimulation, 5523}]), "1600");
  // The grid between meniscus and base takes the simulation's default too, so
  // the output grid never exceeds it.
  EXPECT_EQ(c.ptsMenToBase, 1600);
  EXPECT_EQ((view.texts[{ControlPage::kScreen, 1042}]), "1600");
  EXPECT_EQ((view.texts[{ControlPage::kSimulation, 2930}]), "FILE");
  EXPECT_FALSE((view.enabledStates[{ControlPage::kSimulation, 2930}]));
  EXPECT_FALSE((view.enabledStates[{ControlPage::kSimulation, 5567}]));
  // 32 is the position after the last data set index, 31, and stands for the values that apply to
  // all data sets.
  EXPECT_EQ(c.extCoeffShownCell, 32);
}

TEST_F(ControlModelChoiceTest, SimulatedWavelengthsAreTheWholeNanometresInside) {
  // Wavelengths are in tenths of a nanometre. From 278.3 to 305.1 nm the whole ones are 279 to
  // 305, which makes 27 entries. Only the ends of the given list matter, not its spacing.
  const std::vector<uint16_t> expected = {2790, 2800, 2810, 2820, 2830, 2840, 2850, 2860, 2870,
                                          2880, 2890, 2900, 2910, 2920, 2930, 2940, 2950, 2960,
                                          2970, 2980, 2990, 3000, 3010, 3020, 3030, 3040, 3050};
  EXPECT_EQ(SimulatedWavelengths({2783, 2900, 3051}), expected);
  EXPECT_EQ(SimulatedWavelengths({2800, 2810}), (std::vector<uint16_t>{2800, 2810})) << "both ends included";
  EXPECT_TRUE(SimulatedWavelengths({2781, 2789}).empty());
  EXPECT_TRUE(SimulatedWavelengths({}).empty());

  PromptCatcher prompts;
  ControlFileRecord& c = screen_.record();
  c.simSettings.multiWavelength = true;
  c.simSettings.mwlScanFormat = 4;
  // The bits are read from the lowest up: 0x5 is binary 101, so of three wavelengths the first and
  // third are fitted.
  c.wavelengthsToFit[0] = {{0x5u}, 3};
  // 278.3 to 281.1 nm holds three whole nanometres, 279, 280 and 281, which become columns 0 to 2.
  // A single 278.1, as in the last call, holds none, so no run is built.
  const auto run = screen_.SimulatedRunBuild([](const ControlFileRecord&) { return std::vector<int32_t>{2783, 2811}; });
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->columnWavelengths, (std::map<uint16_t, uint16_t>{{0, 2790}, {1, 2800}, {2, 2810}}));
  EXPECT_EQ(run->wavelengthsToFit, (std::vector<bool>{true, false, true}));
  // The model marks the run itself, without the simulation window's handler.
  EXPECT_NE(run->cellInfo.flags & kCellMultiWavelength, 0);
  EXPECT_EQ(run->mwlFormat, 4);
  EXPECT_EQ(screen_.SimulatedRunBuild([](const ControlFileRecord&) { return std::vector<int32_t>{2781}; }), nullptr);
  EXPECT_EQ(prompts.texts.size(), 1u) << "an empty list is refused with a message";
}

TEST_F(ControlModelChoiceTest, PerCellCycleRunsThroughTheDataSets) {
  ControlFileRecord& c = screen_.record();
  c.numDataSets = 3;
  c.extCoeffShownCell = 33;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    screen_.PerCellCycle();
    seen.push_back(c.extCoeffShownCell);
  }
  // The order is the global view, then the data sets, then the global view again. The start value
  // of 33 lies outside that round and leads to 32.
  EXPECT_EQ(seen, (std::vector<int>{32, 0, 1, 2, 32}));
  c.simulation = true;
  screen_.PerCellCycle();
  // The loop above ended at 32, so an ordinary step would have gone on to data set 0.
  EXPECT_EQ(c.extCoeffShownCell, 32) << "a simulation shows the global values";
  c.extCoeffPar = -1;
  c.extCoeffShownCell = 33;
  screen_.PerCellCycle();
  EXPECT_EQ(c.extCoeffShownCell, 33) << "no per-data-set parameter: nothing moves";
}

TEST_F(ControlModelChoiceTest, NewControlFileResetsWithAPlaceholderName) {
  FakeControlView view;
  screen_.ViewSet(&view);
  screen_.record().numDataSets = 4;
  // True means the path is a folder and the placeholder name is added to it; false, further down,
  // takes the path as the file itself.
  screen_.MakeNewControlFile("/data/runs", true);
  const ControlFileRecord& c = screen_.record();
  EXPECT_EQ(c.controlFilePath, "/data/runs/New_Control_Filename");
  // "/data/runs/" has 11 characters, so the caret stands right before the placeholder name, ready
  // for typing.
  EXPECT_EQ(c.editCaret, 11);
  EXPECT_EQ(c.numDataSets, 0);
  EXPECT_NE(std::find(view.operations.begin(), view.operations.end(), ControlScreenOperation::kShowControlData),
            view.operations.end());
  screen_.MakeNewControlFile("/data/other.abc", false);
  EXPECT_EQ(screen_.record().controlFilePath, "/data/other.abc");
}

TEST(ControlFileServicesTest, PrefixWeightAndKeyRecord) {
  std::string path = "/old/root/run/cell.abr";
  EXPECT_TRUE(PathPrefixReplace(path, "/old/root", "/new"));
  EXPECT_EQ(path, "/new/run/cell.abr");
  EXPECT_FALSE(PathPrefixReplace(path, "/NEW", "/x")) << "exact comparison";
  // An empty replacement is refused, as is a prefix longer than the path. The check that follows
  // these calls shows that a refusal leaves the path untouched.
  EXPECT_FALSE(PathPrefixReplace(path, "/new", ""));
  EXPECT_FALSE(PathPrefixReplace(path, "/new/run/cell.abr/more", "/x"));
  EXPECT_EQ(path, "/new/run/cell.abr");

  // Weight types 1 to 3 are kept. Numbers outside that range on either side become 0.
  for (const auto& [in, out] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}})
    EXPECT_EQ(WeightTypeCheck(in), out) << in;

  PreferenceRecord record;
  ControlKeyRecordInit(record);
  EXPECT_EQ(record.name[0], '\0');
  EXPECT_EQ(record.typeCode, 12);
  EXPECT_EQ(record.variable, nullptr);
  EXPECT_EQ(record.intDefault, -1);
  EXPECT_EQ(record.doubleDefault, NO_VALUE);
  EXPECT_FALSE(record.boolDefault);
  EXPECT_EQ(record.description[0], '\0');
}

}  // namespace
}  // namespace brunvel
