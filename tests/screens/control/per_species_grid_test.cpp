// Extinction coefficients by data set and cross-coefficient matrices as grid
// tables: what the grid opens with, what OK stores, and the matrix texts.
#include "screens/control/per_species_grid.h"

#include <gtest/gtest.h>

#include <memory>

#include "files/numeric_table_text.h"
#include "tests/support/files/grid_test_record.h"

namespace brunvel {
namespace {

class PerSpeciesGridTest : public ::testing::Test {
 protected:
  std::unique_ptr<ControlFileRecord> record_ = testing::GridTestRecord(3);
  // The reference is bound to the record above it. Members are initialised in the order they are
  // declared, so the two must not change places.
  ControlFileRecord& c = *record_;
};

TEST_F(PerSpeciesGridTest, ExtinctionGridOpensWithGlobalAndPerDataSetValuesAndStates) {
  c.molPar[3][0] = 1.5;
  c.molParHeld[3][0] = true;
  c.molParCell[0][0] = 1.5;
  c.molParCellHeld[0][0] = true;
  c.molParCell[0][1] = 2.0;
  c.molParCellDerived[0][1] = true;
  // Row 0 and column 0 hold the headings, row 1 all cells, and the data sets start at row 2. So
  // the value of species 0 in data set 1 stands in row 3, column 1. A held value opens as
  // kGridStateTwo and a fitted one as kGridStateOne.
  const GridTable table = ExtCoeffGridTable(c, 2);
  ASSERT_EQ(table.rows, 4);
  ASSERT_EQ(table.columns, 3);
  EXPECT_EQ(table.rowHeaders, (std::vector<std::string>{"", "All cells", "Cell 1", "Cell 2"}));
  EXPECT_EQ(table.columnHeaders, (std::vector<std::string>{"Species", "A", "B"}));
  EXPECT_EQ(table.rowData[1].reals[1], 1.5);
  EXPECT_EQ(table.rowData[1].states[1], kGridStateTwo);
  EXPECT_EQ(table.rowData[3].reals[1], 2.0);
  EXPECT_EQ(table.rowData[3].states[1], kGridDerived);
  EXPECT_EQ(table.rowData[2].states[2], kGridStateOne);
}

TEST_F(PerSpeciesGridTest, DataSetsEqualToAllCellsTakeTheGlobalValue) {
  GridTable table = ExtCoeffGridTable(c, 2);
  table.rowData[1].reals[1] = 0.5;
  table.rowData[2].reals[1] = 0.5;
  table.rowData[3].reals[1] = 0.5;
  for (int r = 1; r <= 3; ++r) table.rowData[r].states[1] = kGridStateOne;
  // A data set that matches "All cells" in both value and state keeps no value of its own. It is
  // stored as NO_VALUE and marked held, even though the global value is fitted.
  ExtCoeffGridStore(c, table, 2);
  EXPECT_EQ(c.molPar[3][0], 0.5);
  EXPECT_FALSE(c.molParHeld[3][0]);
  EXPECT_EQ(c.molParCell[0][0], NO_VALUE);
  EXPECT_EQ(c.molParCell[0][1], NO_VALUE);
  EXPECT_TRUE(c.molParCellHeld[0][0] && c.molParCellHeld[0][1]);

  // Changing one data set gives it a value of its own again, while the first one still matches and
  // stays at NO_VALUE.
  table.rowData[3].reals[1] = 0.6;
  table.rowData[3].states[1] = kGridStateTwo;
  ExtCoeffGridStore(c, table, 2);
  EXPECT_EQ(c.molParCell[0][0], NO_VALUE);
  EXPECT_EQ(c.molParCell[0][1], 0.6);
  EXPECT_TRUE(c.molParCellHeld[0][1]);

  table.rowData[3].reals[1] = 0.5;  // the same value but fitted while "All cells" is fitted too...
  table.rowData[1].states[1] = kGridStateTwo;  // ...no: "All cells" is held, so the state differs
  table.rowData[3].states[1] = kGridStateOne;
  ExtCoeffGridStore(c, table, 2);
  EXPECT_EQ(c.molParCell[0][1], 0.5);
  EXPECT_FALSE(c.molParCellHeld[0][1]);
}

TEST_F(PerSpeciesGridTest, ABlankAllCellsHoldsTheGlobalValueAndKeepsEachDataSetsOwn) {
  GridTable table = ExtCoeffGridTable(c, 1);
  // With no global value there is nothing for a data set to match, so both keep their value and
  // state. The emptied global value itself is stored as held, whatever state the grid had.
  table.rowData[1].reals[1] = NO_VALUE;
  table.rowData[2].reals[1] = 0.7;
  table.rowData[2].states[1] = kGridStateTwo;
  table.rowData[3].reals[1] = 0.8;
  table.rowData[3].states[1] = kGridStateOne;
  c.molParCell[0][5] = 9.0;  // a data set the grid does not show
  ExtCoeffGridStore(c, table, 1);
  EXPECT_EQ(c.molPar[3][0], NO_VALUE);
  EXPECT_TRUE(c.molParHeld[3][0]);
  EXPECT_EQ(c.molParCell[0][0], 0.7);
  EXPECT_TRUE(c.molParCellHeld[0][0]);
  EXPECT_EQ(c.molParCell[0][1], 0.8);
  EXPECT_FALSE(c.molParCellHeld[0][1]);
  EXPECT_EQ(c.molParCell[0][5], 9.0) << "only the data sets the grid shows are written";
}

TEST_F(PerSpeciesGridTest, MatrixTextsAreOneLinePerRowInSixDigits) {
  // Rows lie kDoubleTableStride apart, however many columns are in use, so the second row starts
  // at that index and not at 2.
  double values[2 * kDoubleTableStride] = {};
  values[0] = 1.0;
  values[1] = 0.5;
  values[kDoubleTableStride] = 0.5;
  values[kDoubleTableStride + 1] = 2.0 / 3.0;
  AddendumEntry entry;
  CrossMatrixTextSet(entry, 2, 2, values);
  EXPECT_EQ(entry.matrix, " 1 0.5\n 0.5 0.666667");
  EXPECT_EQ(entry.second, 2);

  // Ensuring a matrix fills an unused entry with zeros for the species count and gives it the kind
  // that belongs to its place: 1 for entry 0 and 2 for entry 1.
  CrossMatrixEnsure(c, 0, "hydrodynamic coefficient, Ks,", 3);
  EXPECT_EQ(c.addendum[0].kind, 1);
  EXPECT_EQ(c.addendum[0].title, "hydrodynamic coefficient, Ks, matrix");
  EXPECT_EQ(c.addendum[0].matrix, " 0 0 0\n 0 0 0\n 0 0 0");
  EXPECT_EQ(c.addendum[0].second, 3);
  EXPECT_EQ(c.addendum[0].values[0], 50);
  AddendumCountUpdate(c);
  EXPECT_EQ(c.addendumCount, 1);
  // This text is too short for three species on purpose. An entry in use is left alone even then,
  // so entered values are not lost.
  c.addendum[0].matrix = " 1 2";
  CrossMatrixEnsure(c, 0, "other", 3);
  EXPECT_EQ(c.addendum[0].matrix, " 1 2") << "an existing matrix is kept";
  CrossMatrixEnsure(c, 1, "second virial coefficient, BM1,", 2);
  EXPECT_EQ(c.addendum[1].kind, 2);
  AddendumCountUpdate(c);
  EXPECT_EQ(c.addendumCount, 2);
}

TEST_F(PerSpeciesGridTest, MatrixTextIsReadWithinTheSpeciesCount) {
  c.addendum[1].kind = 2;
  // The second line has one value, and the gap must be filled with 0, not with the 7 from the next
  // line.
  c.addendum[1].matrix = " 1 2 3\n 4\n 7 8 9\n 10 11 12";  // a fourth row and third column beyond two species
  GridTable table = CrossMatrixGridTable(c, 1, 2);
  ASSERT_EQ(table.rows, 3);
  EXPECT_EQ(table.rowHeaders, (std::vector<std::string>{"", "A", "B"}));
  EXPECT_EQ(table.rowData[1].reals[1], 1.0);
  EXPECT_EQ(table.rowData[1].reals[2], 2.0);
  EXPECT_EQ(table.rowData[2].reals[1], 4.0);
  EXPECT_EQ(table.rowData[2].reals[2], 0.0) << "a missing value is 0";
  table.rowData[2].reals[2] = NO_VALUE;  // emptied in the grid
  CrossMatrixGridStore(c, 1, table, 2);
  // The text is written anew from the grid, so rows and columns beyond the two species are
  // dropped, and the emptied place is written as 0 to keep the lines complete.
  EXPECT_EQ(c.addendum[1].matrix, " 1 2\n 4 0");
}

}  // namespace
}  // namespace brunvel
