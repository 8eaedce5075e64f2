// The records of a minimum file against hand-written lines.
#include "core/fit/report/minimum_file_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/fit/report/minimum_file_content.h"

namespace brunvel {
namespace {

using V = std::vector<std::string>;

// The functions under test read global records, so each test fills the ones it needs, with indices
// from 1, and compares the resulting text. Column positions are part of what is checked, which is
// why the expected strings spell out every blank.
class MinimumFileRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    MODELINFO::MODEL.PARPERSPECIES = 0;
    // This name is the label in front of the fit's value, in the value lines and in the name lines
    // alike.
    FITINFO::FITTYPENAME = "StdDev";
  }
  void TearDown() override {
    PARAMETERS_DEALLOCATE();
    SCANDATA::SCANARRAYSFREE();
    SCANDATA::DCDTSAVECONC.deallocate();
    OBJECTIVE::SIMRADIUS.deallocate();
    // The species section test ends with a grid per species and one entry listed; both settings
    // are global and would carry over into later tests.
    CLAVERIEINFO::VARIABLEGRID = 0;
    SCANDATA::DCDTINMIN.COUNT = 0;
  }
  // n fitted parameters of type 10 + j, identifier 1000 + j, named "p<j>".
  void Parameters(int32_t n) {
    ASSERT_EQ(PARAMETERS_ALLOCATE(n), 0);
    // Both counts are n, so the table has no row beyond the fitted parameters.
    COMMON_PARAMETERS::NPARAMS = n;
    COMMON_PARAMETERS::NPARAMTABLE = n;
    for (int32_t j = 1; j <= n; ++j) {
      COMMON_PARAMETERS::PARAMTABLE(j).PTYPE = 10 + j;
      COMMON_PARAMETERS::PARAMTABLE(j).ID = 1000 + j;
      COMMON_PARAMETERS::PARAMNAME(j) = "p" + std::to_string(j);
    }
  }
};

TEST_F(MinimumFileRecords, RunAndCellLines) {
  EXPECT_EQ(MinimumFileRunLine(2, 5, 37), "Run  2         Minimum 5  Iteration 37");
  // The explicit length of 24 keeps the bytes after the NUL in the string: 15 of path, the NUL and
  // 8 of old text. The printed line must stop at the NUL.
  RUNINFO::CELLDATAFILEPATH(3) = std::string("/data/cell3.abr\0old tail", 24);
  EXPECT_EQ(MinimumFileCellLine(3), "Cell data file: /data/cell3.abr");
}

TEST_F(MinimumFileRecords, SevenParametersGiveThreeValueLinesOneCodeLineAndOneNameLine) {
  Parameters(7);
  // Table rows count from 1 and x from 0, so row 2 belongs to x[1]; its ln 2 has to be printed as
  // 2.0.
  COMMON_PARAMETERS::PARAMTABLE(2).USELOG = 1;  // x holds ln of its value
  const std::vector<double> x = {1.5, std::log(2.0), -0.25, 4.0, 5.0, 6.0, 7.0};
  const V values = MinimumFileValueLines(MinimumFileParameterValues(x, 1), 0.125);
  // Three values go on a line, so seven need 3 + 3 + 1. Only the first line carries the label and
  // the fit's value.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0],
            "*%* StdDev   =   1.2500000000000000E-001 Params:  1.5000000000000000E+000  2.0000000000000000E+000 "
            "-2.5000000000000000E-001");
  EXPECT_EQ(values[1], "  4.0000000000000000E+000  5.0000000000000000E+000  6.0000000000000000E+000");
  EXPECT_EQ(values[2], "  7.0000000000000000E+000");
  EXPECT_EQ(MinimumFileCodeLines(), (V{"Param codes:   11   1001   12   1002   13   1003   14   1004   15   1005   16"
                                       "   1006   17   1007"}));
  const V names = MinimumFileNameLines(MinimumFileParameterValues(x, 1), 0.125);
  ASSERT_EQ(names.size(), 1u);
  // The first 102 characters are the label with the fit's value, 36, and two parameters of 33
  // each; the other five are not compared.
  EXPECT_EQ(names[0].substr(0, 102),
            "StdDev   =   1.2500000000000000E-001  p1  =   1.5000000000000000E+000  p2  =   2.0000000000000000E+000");
}

TEST_F(MinimumFileRecords, LongParameterListsWrapAtTenCodesAndNinetyNineNames) {
  Parameters(100);
  const std::vector<double> x(100, 1.0);
  const V codes = MinimumFileCodeLines();
  // Ten type and identifier couples fill a line, so the second line starts with parameter 11, type
  // 21 and identifier 1011.
  ASSERT_EQ(codes.size(), 10u);
  EXPECT_EQ(codes[1],
            "   21   1011   22   1012   23   1013   24   1014   25   1015   26   1016   27   1017   28   "
            "1018   29   1019   30   1020");
  const V names = MinimumFileNameLines(MinimumFileParameterValues(x, 1), 1.0);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "  p100  =   1.0000000000000000E+000");
  EXPECT_EQ(MinimumFileValueLines(MinimumFileParameterValues(x, 1), 1.0).size(), 34u);
}

TEST_F(MinimumFileRecords, VelocityLinesLeaveAPairOutsideItsRangeBlank) {
  // Three pairs of a run; pair 3 covers points 10..200, the others 5..200.
  RUNINFO::NSCANS(1) = 6;
  for (int32_t k = 1; k <= 3; ++k) {
    RUNINFO::NSTART(k, 1) = k == 3 ? 10 : 5;
    RUNINFO::NCUTOFF(k, 1) = 200;
  }
  ASSERT_EQ(SCANDATA::OBS.allocate(200, 1, 3, 1), 0);
  ASSERT_EQ(SCANDATA::RADII.allocate(200, 3, 1), 0);
  CalculatedSignal calc;
  ASSERT_EQ(calc.allocate(200, 1, 3), 0);
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t j = 1; j <= 200; ++j) {
      SCANDATA::RADII(j, k, 1) = 6.0 + 0.001 * j;
      // Each pair has its own level, and its deviation is 0.25 * k, so the numbers in a line tell
      // which pair they came from.
      SCANDATA::OBS(j, 1, k, 1) = 0.5 * k;
      calc(j, 1, k) = 0.25 * k;
    }
  // The table is built anew on each call, so a line reflects the ranges and arrays as they are at
  // that moment.
  const auto line = [&calc](int32_t j, const std::vector<bool>& selected) {
    return MinimumFileTableLine(MinimumFileVelocityTable(1, 1, 4, 200, selected, calc), j);
  };
  const std::string group1 = "   6.00500    5.00000E-01    2.50000E-01    2.50000E-01";
  const std::string group2 = "   6.00500    1.00000E+00    5.00000E-01    5.00000E-01";
  EXPECT_EQ(line(5, {true, true, true}), "       5" + group1 + group2);
  // A pair that is not selected takes no columns at all, so pair 2 moves up to the front. This
  // differs from a selected pair outside its range, which is left blank.
  EXPECT_EQ(line(5, {false, true, true}), "       5" + group2);
  // The point number takes 8 columns and a pair 55, that is 10 for the radius and 3 * 15 for the
  // values; 8 + 55 = 63 remain once trailing blanks are cut.
  EXPECT_EQ(line(5, {true, false, true}).size(), 63u);  // pair 3 blank, cut off
  EXPECT_EQ(line(4, {true, true, true}), "       4");   // before every pair's range
  // Pair 3 blank between two listed pairs keeps its 55 columns.
  RUNINFO::NSTART(1, 1) = 10;
  EXPECT_EQ(line(5, {true, true, false}), "       5" + std::string(55, ' ') + group2);
  // The table holds the numbers of the moment it was taken, whatever the
  // fit writes into its records afterwards.
  const MinimumFileTable taken = MinimumFileVelocityTable(1, 1, 4, 200, {true, true, false}, calc);
  SCANDATA::OBS.fill(9.0);
  calc.fill(9.0);
  // Reading the arrays only when the line is formatted would show 9.0 here.
  EXPECT_EQ(MinimumFileTableLine(taken, 5), "       5" + std::string(55, ' ') + group2);
  // The heading depends on the selection alone: two of three pairs are selected, so two column
  // groups appear.
  EXPECT_EQ(MinimumFileVelocityHeading({true, false, true}),
            "      #     Radius   delta-C(obs)  delta-C(calc)            DEV  Radius   delta-C(obs)  delta-C(calc)  "
            "          DEV");
}

TEST_F(MinimumFileRecords, EquilibriumLinesHoldEveryScan) {
  FITINFO::EQUILIBRIUMFIT = 1;
  // Equilibrium scans are not paired: all 150 get a column group, and there is no selection to
  // pass.
  RUNINFO::NSCANS(1) = 150;
  SCANDATA::SCANSEQ.deallocate();
  CLAVERIEINFO::SCANSEQHAT.deallocate();
  SCANDATA::RADII.deallocate();
  ASSERT_EQ(SCANDATA::SCANSEQ.allocate(3, 1, 150, 1), 0);
  ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(3, 1, 150, 1), 0);
  ASSERT_EQ(SCANDATA::RADII.allocate(3, 150, 1), 0);
  SCANDATA::SCANSEQ.fill(1.0);
  CLAVERIEINFO::SCANSEQHAT.fill(0.75);
  SCANDATA::RADII.fill(7.0);
  const std::string line = MinimumFileTableLine(MinimumFileEquilibriumTable(1, 1, 1, 3), 2);
  EXPECT_EQ(line.size(), 8u + 150u * 55u);
  EXPECT_EQ(line.substr(0, 63), "       2   7.00000    1.00000E+00    7.50000E-01    2.50000E-01");
  EXPECT_EQ(MinimumFileEquilibriumHeading(2),
            "      #   Radius:1       C(obs):1      C(calc):1          DEV:1  Radius:2       C(obs):2      "
            "C(calc):2          DEV:2");
  // Neither SetUp nor TearDown restores this flag, and the velocity tests of this fixture do not
  // set it themselves.
  FITINFO::EQUILIBRIUMFIT = 0;
}

TEST_F(MinimumFileRecords, MultiWavelengthAndBriefLines) {
  RUNINFO::NWAVELENGTHS(1) = 3;
  ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(3, 1), 0);
  // Wavelengths are stored in tenths, so 2805 is printed as 280.5.
  SCANDATA::WAVELENGTHS(2, 1) = 2805;
  EXPECT_EQ(MinimumFileMwlLine(1, 2), "      #   MWL    2/    3 280.5");
  EXPECT_EQ(MinimumFileBriefLines()[0],
            "      #   Observed, calculated and residuals have been omitted because \"Brief min files\" option was "
            "selected");
}

TEST_F(MinimumFileRecords, DcdtSectionListsEachNamedPairBySpecies) {
  RUNINFO::NSCANS(1) = 20;  // ten pairs
  COMMON_SPECIES::NSPECIES = 2;
  COMMON_SPECIES::SPECIESNAME(1) = "monomer";
  COMMON_SPECIES::SPECIESNAME(2) = "dimer";
  CLAVERIEINFO::NRADII = 2;
  SCANDATA::DCDTINMIN.COUNT = 5;
  // With ten pairs, pair p joins scans p and p + 10: -2 gives pair 10, scans 10 and 20, and -1
  // gives pair 5, scans 5 and 15. The entries 0 and 11 produce no block.
  const int32_t entries[] = {-2, 0, 11, -1, -2};  // last, nothing, beyond the run, middle, last again
  for (int32_t e = 1; e <= 5; ++e) SCANDATA::DCDTINMIN.ENTRIES(e) = entries[e - 1];
  SCANDATA::DCDTSAVECONC.deallocate();
  OBJECTIVE::SIMRADIUS.deallocate();
  ASSERT_EQ(SCANDATA::DCDTSAVECONC.allocate(2, 5, 2, 1), 0);
  ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(2, 2, 1), 0);
  for (int32_t i = 1; i <= 2; ++i) {
    // The two species get different grids, 7.0 and 8.0 against 7.5 and 8.5, so the output shows
    // whose radii were used. Without a grid per species, the first species' radii serve both.
    OBJECTIVE::SIMRADIUS(i, 1, 1) = 6.0 + i;
    OBJECTIVE::SIMRADIUS(i, 2, 1) = 6.5 + i;
    // The slot is the entry's position in the list, and each value spells out its own indices:
    // 4.12 is slot 4, species 1, radius 2. The middle pair is the fourth entry, so its block must
    // show values from 4.11 on, although it is the second block printed.
    for (int32_t slot = 1; slot <= 5; ++slot)
      for (int32_t s = 1; s <= 2; ++s) SCANDATA::DCDTSAVECONC(i, slot, s, 1) = slot + 0.1 * s + 0.01 * i;
  }
  V lines;
  // The callback receives a view and stores a string of its own, so the lines do not depend on the
  // section's buffer afterwards.
  MinimumFileDcdtSection(1, [&](std::string_view line) { lines.emplace_back(line); });
  const V expected = {
      "Scan 10 - scan 20 by species",
      "    Radius        monomer          dimer",
      "   7.00000    1.11000E+00    1.21000E+00",
      "   8.00000    1.12000E+00    1.22000E+00",
      "Scan 5 - scan 15 by species",
      "    Radius        monomer          dimer",
      "   7.00000    4.11000E+00    4.21000E+00",
      "   8.00000    4.12000E+00    4.22000E+00",
      "Scan 10 - scan 20 by species",  // the repeated entry shows the first slot's values
      "    Radius        monomer          dimer",
      "   7.00000    1.11000E+00    1.21000E+00",
      "   8.00000    1.12000E+00    1.22000E+00",
  };
  EXPECT_EQ(lines, expected);

  CLAVERIEINFO::VARIABLEGRID = 1;  // a grid per species: one block per species
  // Only the first entry, -2, is left, so the expected text is the last pair alone.
  SCANDATA::DCDTINMIN.COUNT = 1;
  // The callback appends, so the lines of the first call have to go first.
  lines.clear();
  MinimumFileDcdtSection(1, [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, (V{"Scan 10 - scan 20 by species", "    Radius        monomer", "   7.00000    1.11000E+00",
                      "   8.00000    1.12000E+00", "    Radius          dimer", "   7.50000    1.21000E+00",
                      "   8.50000    1.22000E+00"}));
}

}  // namespace
}  // namespace brunvel
