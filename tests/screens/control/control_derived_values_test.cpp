// Derived values of the control data against hand-computed values: sources
// in the model (copy, sum, weighted average, kinetic constants) and user
// equations evaluated through the real equation services.
#include <gtest/gtest.h>

#include "equations/eqn_services.h"
#include "screens/control/per_species_grid.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;
using testing::PromptCatcher;

// Row numbers into the parameter table, in the order in which the fixture lists its symbols: M, s,
// D, e. A change to that list has to be matched here, or the expectations read another parameter's
// row. The test without an extinction row uses a shorter table, in which only kM and kS exist.
constexpr int kM = 0, kS = 1, kD = 2, kE = 3;  // rows of the test table
// Id of the edit at row 0, column 0 of the molecular parameters. Seven ids are reserved per row,
// so M of D is 1312 + 3 = 1315 and s of A is 1312 + 7 = 1319.
constexpr int kMolParEdit = 1312;

// A + B = C (reaction 1), A + C = D (reaction 2); components A and B. The
// sedimentation coefficient is entered in svedbergs (scale 1e-13).
class ControlDerivedValuesTest : public ::testing::Test {
 protected:
  ControlDerivedValuesTest() : screen_(prefs_) {
    ModelRecord model = ControlTestModel("Chain", {"A", "B", "C", "D"},
                                         {{{0, -1}, {1, -1}, {2, 1}}, {{0, -1}, {2, -1}, {3, 1}}}, {0, 1},
                                         {{4, "M"}, {30, "s"}, {20, "D"}, {6, "e"}});
    model.velocityParams.scales[kS] = 1e-13;
    // The first index picks the constant (1 is kf, 2 is kr), the second the reaction that receives
    // the value, and the value stored is the source reaction. Both reaction numbers count from 0.
    model.copyFrom[1][0] = 1;  // kf of reaction 1 is reaction 2's
    Use(model);
    ControlFileRecord& c = screen_.record();
    c.numDataSets = 2;
    c.molPar[kM][0] = 10.0, c.molPar[kM][1] = 30.0;
    c.molPar[kS][0] = 2.0, c.molPar[kS][1] = 4.0, c.molPar[kS][3] = 9.0;
    c.kf[1] = 7.0;
    // Units 0 mean g/L and type 0 a plain concentration, so an equation's result for data set 2 is
    // stored here without conversion. The molar test overrides these two fields where it needs
    // mol/L or a ratio.
    c.loadConcUnits[1][0] = c.loadConcUnits[1][1] = 0;
    c.loadConcType[1][0] = c.loadConcType[1][1] = 0;
    c.loadConc[1][0] = 0.25;
  }

  // Installs a model and rebuilds what depends on it. Tests that change calcType or copyFrom edit
  // a copy of the model and pass it through here again. Values already entered in the record
  // survive that, which the second call in the focused-field test relies on.
  void Use(const ModelRecord& model) {
    ControlFileRecord& c = testing::CurrentModelSet(screen_, model);
    // Inverts componentSpecies: with components {0, 1}, species 0 maps to component 0 and species
    // 1 to component 1. Species that are not components are not written.
    for (int k = 0; k < model.componentCount; ++k) c.componentOfSpecies[model.componentSpecies[k]] = k;
    const ModelParamTable& table = screen_.CurrentRecordGet();
    std::array<bool, 8> perDataSet{};
    for (int p = 0; p < 8; ++p) perDataSet[p] = table.types[p] == 5 || table.types[p] == 6 || table.types[p] == 15;
    // The table goes to the equation services and not to the screen, which is why Evaluate can be
    // static. Without this rebuild, equations would be resolved against the names and counts of
    // the model before.
    KineticSymbolTableBuild(table.paramCount, model.reactionCount, model.speciesCount, table.symbols, perDataSet);
  }

  // Reads back what the last evaluation published to the equation services, so it is meaningful
  // only after KineticRelationsEvaluate. The "@" ends the expression and reading starts at
  // position 1. The return value and the message are dropped, so use it only on text known to
  // parse.
  static double Evaluate(const std::string& text) {
    int32_t position = 1;
    ExprValue result;
    ExprToken terminator;
    std::string message;
    EqnEvaluateText(text + "@", 0, position, result, terminator, message);
    return result.real;
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
  PromptCatcher prompts_;
};

TEST_F(ControlDerivedValuesTest, SourcesCopySumAndWeightedAverage) {
  // The third argument is the source code also used in calcType: 1 is the sum over the other side
  // of the reaction, 2 the average weighted by M, and 10 plus the species index a copy. Results
  // are scaled: (2 + 4) * 1e-13 = 6e-13.
  EXPECT_DOUBLE_EQ(screen_.SourceValueCompute(kS, 2, 1, 0), (2.0 + 4.0) * 1e-13) << "C alone: A + B";
  // The weights are M of A and B, 10 and 30: (20 + 120) / 40 = 3.5 svedbergs, returned as 3.5e-13.
  EXPECT_DOUBLE_EQ(screen_.SourceValueCompute(kS, 2, 2, 0), (10.0 * 2.0 + 30.0 * 4.0) / 40.0 * 1e-13);
  EXPECT_EQ(screen_.SourceValueCompute(kS, 0, 1, 0), 0.0) << "A is never alone on its side";
  EXPECT_DOUBLE_EQ(screen_.SourceValueCompute(kS, 1, 13, 0), 9.0 * 1e-13) << "copy of species D";
  // One unset term makes the whole sum unset instead of counting as zero. The value is put back
  // afterwards so that the next check fails on its weights alone.
  screen_.record().molPar[kS][1] = NO_VALUE;
  EXPECT_EQ(screen_.SourceValueCompute(kS, 2, 1, 0), NO_VALUE);
  screen_.record().molPar[kS][1] = 4.0;
  screen_.record().molPar[kM][0] = screen_.record().molPar[kM][1] = 0.0;
  EXPECT_EQ(screen_.SourceValueCompute(kS, 2, 2, 0), NO_VALUE) << "weights summing to zero";
}

TEST_F(ControlDerivedValuesTest, FocusedFieldCheckStoresSourcesInDisplayUnits) {
  ModelRecord model = screen_.currentModel();
  model.velocityParams.calcType[kS][2] = 1;   // s of C: sum
  model.velocityParams.calcType[kM][2] = 2;   // M of C: weighted average of M
  model.velocityParams.calcType[kS][1] = 13;  // s of B: copy of D
  Use(model);
  ControlFileRecord& c = screen_.record();
  // Marks the constants that have a source in copyFrom. Only kf of reaction 1 has one, so
  // kfDerived becomes true for index 0 and stays false for index 1, which is the source itself.
  screen_.KineticFitFlagsUpdate();
  EXPECT_TRUE(c.kfDerived[0]);
  EXPECT_FALSE(c.kfDerived[1]);
  EXPECT_TRUE(screen_.FocusedFieldCheck());
  // SourceValueCompute works in scaled units, but the record keeps what the user sees: 9e-13 is
  // divided by the row's scale of 1e-13 and stored as 9.
  EXPECT_DOUBLE_EQ(c.molPar[kS][1], 9.0);
  // Species are recomputed in order, so C sees B's new value.
  EXPECT_DOUBLE_EQ(c.molPar[kS][2], 2.0 + 9.0);
  // M of C is weighted by M itself: (100 + 900) / 40 = 25, not the plain mean of 20.
  EXPECT_DOUBLE_EQ(c.molPar[kM][2], (10.0 * 10.0 + 30.0 * 30.0) / 40.0);
  EXPECT_EQ(c.kf[0], 7.0);
}

// A table without the type 6 row makes the check pass over the sources of molecular parameters.
// Copies of kinetic constants and user equations still have to run, so one of each kind is set up
// next to a sum that must not be formed.
TEST_F(ControlDerivedValuesTest, WithoutExtinctionRowOnlyKineticsAndEquations) {
  ModelRecord model = ControlTestModel("Chain", {"A", "B", "C", "D"},
                                       {{{0, -1}, {1, -1}, {2, 1}}, {{0, -1}, {2, -1}, {3, 1}}}, {0, 1},
                                       {{4, "M"}, {30, "s"}});
  model.copyFrom[2][1] = 0;  // kr of reaction 2 is reaction 1's
  model.velocityParams.calcType[kS][2] = 1;
  Use(model);
  ControlFileRecord& c = screen_.record();
  c.kr[0] = 0.125;
  c.eqnU = {"M(4)=M(1)*3"};
  EXPECT_TRUE(screen_.FocusedFieldCheck());
  // Had the sum been formed, this would be 2 + 4 = 6.
  EXPECT_EQ(c.molPar[kS][2], NO_VALUE) << "the molecular-parameter loops are skipped";
  EXPECT_EQ(c.kr[1], 0.125);
  EXPECT_DOUBLE_EQ(c.molPar[kM][3], 30.0);
}

TEST_F(ControlDerivedValuesTest, EquationsOverConstantsConcentrationsAndRows) {
  ControlFileRecord& c = screen_.record();
  // Indices in equations count from 1, and L takes the data set before the species: L(2,2) lands
  // in loadConc[1][1]. K(1) is 7 * 2 = 14 and M(4) is 10 + 30 = 40.
  c.eqnU = {"K(1)=kf(2)*2", "M(4)=M(1)+M(2)", "L(2,2)=0.5", "m(1)=6.1", "s(3)=s(1)*1.5"};
  // The second argument is the id of the focused edit, and 0 means that none has the focus.
  EXPECT_TRUE(screen_.KineticRelationsEvaluate(c.eqnU, 0, -1));
  EXPECT_DOUBLE_EQ(c.Keq[0], 14.0);
  EXPECT_DOUBLE_EQ(c.molPar[kM][3], 40.0);
  EXPECT_DOUBLE_EQ(c.loadConc[1][1], 0.5);
  EXPECT_TRUE(c.loadConcDerived[1][1]);
  EXPECT_DOUBLE_EQ(Evaluate("r(2,2)"), 0.5 / 0.25) << "the ratio follows the concentration";
  EXPECT_DOUBLE_EQ(c.meniscus[0], 6.1);
  EXPECT_DOUBLE_EQ(c.molPar[kS][2], 3.0) << "scaled for the evaluator, back in svedbergs";
  EXPECT_EQ(c.meniscus[1], NO_VALUE);
}

// Concentrations are published to the evaluator in g/L whatever their entry units are, then
// converted back. Neither equation below touches those of data set 1, so a value that drifted on
// the way there and back would show up here.
TEST_F(ControlDerivedValuesTest, MolarEntriesComeBackAsTheyWere) {
  ControlFileRecord& c = screen_.record();
  c.loadConcUnits[0][0] = c.loadConcUnits[0][1] = 1;  // data set 1 in mol/L
  c.loadConcType[0][1] = 3;                            // B as a ratio to A
  c.loadConc[0][0] = 0.02;
  c.loadConc[0][1] = 1.5;
  c.loadConcUnits[1][1] = 1;
  c.eqnU = {"m(1)=6.0", "L(2,2)=0.6"};
  EXPECT_TRUE(screen_.KineticRelationsEvaluate(c.eqnU, 0, -1));
  EXPECT_DOUBLE_EQ(c.loadConc[0][0], 0.02);
  EXPECT_DOUBLE_EQ(c.loadConc[0][1], 1.5);
  EXPECT_DOUBLE_EQ(Evaluate("L(1,1)"), 0.02 * 10.0) << "published in g/L";
  EXPECT_DOUBLE_EQ(Evaluate("r(1,2)"), 1.5) << "a molar ratio";
  // The equation yields 0.6 g/L, and M of B is 30, so the mol/L field receives 0.02.
  EXPECT_DOUBLE_EQ(c.loadConc[1][1], 0.6 / 30.0) << "an equation's g/L value stored in mol/L";
}

TEST_F(ControlDerivedValuesTest, FailingEquationStopsBeforeReadBack) {
  ControlFileRecord& c = screen_.record();
  // The first equation is sound and stands before the broken one, yet its result must not reach
  // the record: values are read back only after the whole list has been evaluated.
  c.eqnU = {"K(1)=3", "M(4)=M(1)+", "K(2)=4"};
  EXPECT_FALSE(screen_.KineticRelationsEvaluate(c.eqnU, 0, -1));
  EXPECT_EQ(c.Keq[0], NO_VALUE);
  EXPECT_FALSE(prompts_.texts.empty()) << "the evaluator reports the error itself";
}

TEST_F(ControlDerivedValuesTest, ShownEditsFollowExceptTheFocusedOne) {
  FakeControlView view;
  screen_.ViewSet(&view);
  ControlFileRecord& c = screen_.record();
  const auto edit = [](int row, int column) { return std::make_pair(ControlPage::kScreen, kMolParEdit + 7 * row + column); };
  // std::to_string writes 30 as "30.000000", while the screen writes "30". A difference in format
  // alone must therefore not count as a change, or the checks for unwritten edits at the end would
  // fail.
  for (int row : {kM, kS})
    for (int j = 0; j < 4; ++j) view.texts[edit(row, j)] = c.molPar[row][j] == NO_VALUE ? "" : std::to_string(c.molPar[row][j]);
  view.texts[edit(kM, 0)] = "12";  // typed, not yet stored
  // The focus is on M of D, the very target of the first equation. The record must take the new
  // value while the edit keeps its text, so that typing is not overwritten.
  view.focus = kMolParEdit + 7 * kM + 3;
  c.eqnU = {"M(4)=M(1)+M(2)", "M(3)=M(2)"};
  EXPECT_TRUE(screen_.KineticRelationsEvaluate(c.eqnU, view.focus, -1));
  // 12 + 30 = 42; with the stored M of A, which is still 10, it would be 40.
  EXPECT_DOUBLE_EQ(c.molPar[kM][3], 42.0) << "the typed text counts";
  EXPECT_EQ(view.textWrites.count(edit(kM, 3)), 0u) << "the focused edit is left alone";
  EXPECT_EQ(view.texts[edit(kM, 2)], "30");
  EXPECT_EQ(view.textWrites.count(edit(kS, 0)), 0u) << "an unchanged value is not rewritten";
  EXPECT_EQ(view.textWrites.count(edit(kM, 1)), 0u);
}

TEST_F(ControlDerivedValuesTest, BuildMarksTargetsAndListsUnresolved) {
  ControlFileRecord& c = screen_.record();
  // The list mixes targets that resolve, two that the model lacks (reaction 3 of 2, and a loading
  // for a species that is no component), and left sides that are passed over without being listed,
  // such as m(40).
  c.eqnU = {"K(3)=1",    "Mass(1)=2", "Longname(1)=3", "m(40)=1", "L(1,3)=1", "s(2)=1",
            "e(2,4)=1",  "e(0,1)=1",  "y(2)=0",        "rw(2,2)=1", "noequals", "K(1)=1"};
  std::vector<UnresolvedEquation> unresolved;
  // The walk ends at the first text without "=", so 10 is the index of "noequals" and also the
  // number of texts before it. K(1)=1 comes later and leaves no mark.
  EXPECT_EQ(screen_.KineticRelationsBuild(screen_.CurrentRecordGet(), &unresolved), 10);
  ASSERT_EQ(unresolved.size(), 2u);
  EXPECT_EQ(unresolved[0].index, 0);
  EXPECT_EQ(unresolved[0].leftSide, "K(3)");
  EXPECT_EQ(unresolved[1].text, "L(1,3)=1") << "species C is not a component";
  EXPECT_FALSE(c.KeqDerived[0]) << "not examined after the text without '='";
  EXPECT_TRUE(c.molParDerived[kS][1]);
  // The equation names the data set first and the species second; the array is indexed the other
  // way round, so e(2,4) becomes [3][1].
  EXPECT_TRUE(c.molParCellDerived[3][1]) << "e of D in data set 2";
  EXPECT_FALSE(c.molParCellDerived[3][0]);
  // Data set 0 in an equation stands for all of them: e(0,1) marks the global value of A and its
  // per-data-set cells up to index 31, although only two data sets are in use.
  EXPECT_TRUE(c.molParDerived[kE][0]);
  EXPECT_TRUE(c.molParCellDerived[0][31]);
  EXPECT_TRUE(c.yOffsetReadOnly[1]);
  EXPECT_TRUE(c.loadConcReadOnly[1][1]);
}

TEST_F(ControlDerivedValuesTest, ExtinctionGridMarksTheCellsThatEquationsCompute) {
  // The grid finds its computed cells through the derived marks that the
  // equations set; rows: "", "All cells", "Cell 1", "Cell 2"; columns: species A..D from 1.
  ControlFileRecord& c = screen_.record();
  const struct {
    const char* equation;
    int row, column;
  } cases[] = {{"e(2,4)=1", 3, 4}, {"e(1,2)=1", 2, 2}, {"e(0,1)=1", 1, 1}};
  for (const auto& k : cases) {
    c.eqnU = {k.equation};
    // The update must clear the marks of the equation before. Otherwise the second case would
    // still show the cell computed by e(2,4).
    screen_.KineticRelationsUpdate(screen_.CurrentRecordGet());
    const GridTable table = ExtCoeffGridTable(c, 4);
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 4; ++column) {
        // Cell n of the grid is row n + 1, so e(2,4) is expected at row 3, column 4. A mark in the
        // "All cells" row spreads down its column: e(0,1) gives rows 1 to 3 of column 1.
        const bool computed = (row == k.row || (k.row == 1 && row > 1)) && column == k.column;
        EXPECT_EQ(table.rowData[row].states[column] == kGridDerived, computed)
            << k.equation << " row " << row << " column " << column;
      }
  }
}

// A control whose state was not set counts as editable, so a false result does not prove that the
// screen touched it.
bool ReadOnly(const FakeControlView& view, ControlPage page, int id) {
  const auto it = view.readOnlyStates.find({page, id});
  return it != view.readOnlyStates.end() && it->second;
}

TEST_F(ControlDerivedValuesTest, ReadOnlyStatesFollowTheShownRows) {
  FakeControlView view;
  screen_.ViewSet(&view);
  ControlFileRecord& c = screen_.record();
  // Shown row r stands for data set index firstRow + r: with 5, row 0 is index 5 and row 1 is
  // index 6. The meniscus ids step by 1 per row from 1088, and those from 2800 by 4.
  c.firstRow = 5;
  c.meniscusGiven[5] = true;
  c.masterCell[6] = 0;
  c.syntheticBoundary[0] = 2;
  screen_.KineticRelationsUpdate(screen_.CurrentRecordGet());
  EXPECT_FALSE(ReadOnly(view, ControlPage::kAnalysis, 1088)) << "row 0 shows data set 6, whose meniscus is given";
  EXPECT_TRUE(ReadOnly(view, ControlPage::kAnalysis, 1089));
  EXPECT_TRUE(ReadOnly(view, ControlPage::kAnalysis, 1140));
  EXPECT_TRUE(ReadOnly(view, ControlPage::kAnalysis, 2800 + 4)) << "data set 7 has a master cell";
  EXPECT_FALSE(ReadOnly(view, ControlPage::kAnalysis, 2800));
  EXPECT_TRUE(c.loadConcDerived[0][0]) << "a synthetic boundary locks data set 1";
  EXPECT_TRUE(ReadOnly(view, ControlPage::kScreen, 1277)) << "kf of reaction 1 has a source";
  EXPECT_FALSE(ReadOnly(view, ControlPage::kScreen, 1271));
}

TEST_F(ControlDerivedValuesTest, UnscaleConvertsBackToTheEntryUnits) {
  ControlFileRecord& c = screen_.record();
  c.loadConcUnits[0][1] = 1;
  c.loadConcType[0][1] = 0;
  EXPECT_DOUBLE_EQ(screen_.CellFieldUnscale(0, 1, 6.0, false, NO_VALUE), 6.0 / 30.0) << "mol/L: divided by M of B";
  c.loadConcType[0][1] = 3;
  // A ratio in mol/L divides by M of B, multiplies by M of A and divides by the reference of 2
  // g/L. That is 0.2 mol/L of B over 0.2 mol/L of A, or 1.
  EXPECT_DOUBLE_EQ(screen_.CellFieldUnscale(0, 1, 6.0, false, 2.0), 6.0 / 30.0 * 10.0 / 2.0);
  // With the flag set the 6 is already a ratio by weight, so the reference is not divided out
  // again: 6 * 10 / 30 = 2.
  EXPECT_DOUBLE_EQ(screen_.CellFieldUnscale(0, 1, 6.0, true, 2.0), 6.0 / 30.0 * 10.0);
  c.loadConcUnits[0][1] = 0;
  EXPECT_DOUBLE_EQ(screen_.CellFieldUnscale(0, 1, 6.0, false, 2.0), 3.0);
  c.loadConcType[0][1] = 0;
  // The reverse case: a ratio of 6 wanted as a plain concentration is multiplied by the reference,
  // 6 * 2 = 12. Without a reference, as in the next check, the result is unset.
  EXPECT_DOUBLE_EQ(screen_.CellFieldUnscale(0, 1, 6.0, true, 2.0), 12.0);
  EXPECT_EQ(screen_.CellFieldUnscale(0, 1, 6.0, true, NO_VALUE), NO_VALUE);
}

}  // namespace
}  // namespace brunvel
