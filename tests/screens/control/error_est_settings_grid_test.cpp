// The F-statistics settings overview: its rows for each kind of parameter and
// when F-statistics count as wanted.
#include "screens/control/error_est_settings_grid.h"

#include <gtest/gtest.h>

#include <memory>

namespace brunvel {
namespace {

// Runs the settings grid on a small model whose rows can be worked out by hand: one reaction, two
// species, one component and three data sets. SetUp fills the parameter table, the model, the
// record and the increments; each test then changes the record and builds the grid from it. Row 0
// is the header, row 1 Keq, rows 2-3 M, rows 4-9 e by species and run, and rows 10-12 the loading
// concentrations.
class ErrorEstSettingsGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    params.paramCount = 2;
    params.briefNames[0] = "M";
    params.types[0] = 4;
    params.briefNames[1] = "e";
    params.types[1] = 6;
    model.reactions = 1;
    model.species = 2;
    model.components = 1;
    // The model points at the fixture's own table, so the table must outlive every grid built from
    // it.
    model.table = &params;
    c.rxnName[0] = "A+A=B";
    c.speciesName[0] = "A";
    c.speciesName[1] = "B";
    c.numDataSets = 3;
    // Index of parameter e, which therefore gets a row for each species and run instead of one for
    // each species.
    c.extCoeffPar = 1;
    c.triesMax = 16;
    c.FStatErrInConf = 0.01;
    c.FInc[5].value = 0.25;
    increments.M = 0.1;
    increments.extCoeff = 0.2;
    increments.cLoad = 0.3;
    increments.yOff = 0.4;
  }
  ModelParamTable params;
  FStatGridModel model;
  FStatGridIncrements increments;
  std::unique_ptr<ControlFileRecord> record_ = std::make_unique<ControlFileRecord>();
  // Bound to *record_, and members are initialised in declaration order, so record_ must stay
  // above it.
  ControlFileRecord& c = *record_;
};

TEST_F(ErrorEstSettingsGridTest, RowsForEveryKindOfParameter) {
  const GridTable velocity = ErrorEstSettingsGridTable(c, model, increments);
  // 1 header + 1 reaction + 2 species x (M + 3 runs of e) + 3 data sets x 1 component.
  ASSERT_EQ(velocity.rows, 1 + 1 + 2 * 4 + 3);
  EXPECT_EQ(velocity.rowHeaders,
            (std::vector<std::string>{"", "Keq(A+A=B)", "M(A)", "M(B)", "e(A,run 1)", "e(A,run 2)", "e(A,run 3)",
                                      "e(B,run 1)", "e(B,run 2)", "e(B,run 3)", "L(1,1)", "L(2,1)", "L(3,1)"}));
  EXPECT_EQ(velocity.columnHeaders[6], "F formula to use         ");
  EXPECT_EQ(velocity.choiceLists[0].entries.size(), 6u);
  EXPECT_TRUE(velocity.columnSpecs[3].headerFont->bold);
  EXPECT_EQ(velocity.rowData[1].reals[3], 0.25) << "Keq takes the control data's own increment";
  EXPECT_EQ(velocity.rowData[2].reals[3], 0.1);
  EXPECT_EQ(velocity.rowData[5].reals[3], 0.2);
  EXPECT_EQ(velocity.rowData[12].reals[3], 0.3);
  EXPECT_EQ(velocity.rowData[2].integers[0], 16);
  EXPECT_EQ(velocity.rowData[2].reals[2], 0.01);

  // Switches to equilibrium data: each of the three data sets adds a yOff row after the 13
  // existing ones, so the last index is 15.
  c.fitType = true;
  const GridTable equilibrium = ErrorEstSettingsGridTable(c, model, increments);
  ASSERT_EQ(equilibrium.rows, velocity.rows + 3);
  EXPECT_EQ(equilibrium.rowHeaders.back(), "yOff(3)");
  EXPECT_EQ(equilibrium.rowData[15].reals[3], 0.4);
}

TEST_F(ErrorEstSettingsGridTest, HeldSpeciesValuesNeverWantFStatisticsButHeldConstantsDo) {
  c.KeqHeld[0] = true;
  c.KeqFStatConfLev[0] = 0.95;
  c.molParHeld[0][0] = true;
  c.molParFStatConfLev[0][0] = 0.95;
  c.molParFStatConfLev[0][1] = 0.9;
  // The indices are species, then run, both from 0: the third run of B is row 4 + 1 * 3 + 2 = 9.
  c.molParCellHeld[1][2] = true;
  c.molParCellFStatConfLev[1][2] = 0.95;
  const GridTable table = ErrorEstSettingsGridTable(c, model, increments);
  const auto fitted = [&table](int row) { return static_cast<bool>(table.rowData[row].checks[0]); };
  const auto wanted = [&table](int row) { return static_cast<bool>(table.rowData[row].checks[1]); };
  EXPECT_FALSE(fitted(1));
  EXPECT_TRUE(wanted(1));
  EXPECT_FALSE(fitted(2));
  EXPECT_FALSE(wanted(2));
  EXPECT_TRUE(fitted(3) && wanted(3));
  EXPECT_EQ(table.rowData[3].reals[0], 0.9);
  EXPECT_FALSE(wanted(9)) << "e(B,run 3) is held";
  EXPECT_FALSE(wanted(10)) << "no level set";
}

}  // namespace
}  // namespace brunvel
