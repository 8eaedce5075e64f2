// The parameter table's four variants with their footnotes, and the other
// control parameters.
#include "core/fit/report/report_parameter_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"

namespace {

// Compares the rows returned for the parameter table with exact strings, using a small hand-built
// parameter table. The first two arguments select the variant: 0, 0 for a single fit, 1 with a
// positive count for repeated fits, and 1, -1 with extra inputs for F-statistics. Records up to
// NPARAMS are fitted and those after it up to NPARAMTABLE are held or derived, and \\T separates
// the columns. The tests of the control parameters at the end need no table and set their own
// globals.
class ReportParameterTable : public ::testing::Test {
 protected:
  // Three records: a fitted temperature of run 1 (in log space), a fitted
  // density of run 2, and a held viscosity ratio of run 1.
  void SetUp() override {
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    MODELINFO::MODEL.PARPERSPECIES = 0;  // no model scale on the values shown
    // Set writes into this table, so it must exist first. A fatal failure in SetUp also keeps the
    // test body from running.
    ASSERT_EQ(PARAMETERS_ALLOCATE(3), 0);
    // Two of the three records are fitted, so record 3 takes the path for held rows.
    COMMON_PARAMETERS::NPARAMS = 2;
    COMMON_PARAMETERS::NPARAMTABLE = 3;
    Set(1, 1, 1001, 293.0, 293.5, 290.0, 300.0);
    COMMON_PARAMETERS::PARAMTABLE(1).USELOG = 1;
    Set(2, 3, 2001, 1.0, 1.25, 0.5, NO_VALUE);
    Set(3, 2, 1001, 1.5, 1.5, NO_VALUE, NO_VALUE);
  }
  void TearDown() override { PARAMETERS_DEALLOCATE(); }
  static void Set(int32_t i, int32_t type, int32_t id, double init, double best, double lo, double hi) {
    PARAMETERDATATYPE& r = COMMON_PARAMETERS::PARAMTABLE(i);
    r.PTYPE = type;
    r.ID = id;
    r.INITVALUE = init;
    r.BESTVALUE = best;
    r.BESTVALUE0 = best;
    r.PARAMLIMITLO = lo;
    r.PARAMLIMITHI = hi;
  }
};

TEST_F(ReportParameterTable, SingleFitWithHeldRowAndLogFootnote) {
  // Zero means that no constraint supplies the value, so the row shows the bare number.
  COMMON_PARAMETERS::PARAMTABLE(3).DERIVEDEQN = 0;
  // A fitted row leaves the fixed-value column empty, hence the two \\T in a row, while a held row
  // puts its value there and ends. The superscript 1 after the first name refers to the footnote
  // in the last row, and a missing limit prints as [none].
  const std::vector<std::string> expected = {
      "Temperature (deg K) for run 1\xB9\\T\\T2.93e2\\T2.935e2\\T2.9e2 - 3e2",
      "Density (g/cm\xB3) for run 2\\T\\T1\\T1.25\\T5e-1 - [none]",
      "Viscosity ratio for run 1\\T1.5",
      "\\b1. \\nThis parameter was fitted in log space.",
  };
  EXPECT_EQ(ReportParameterTableLines(0, 0, nullptr), expected);
}

TEST_F(ReportParameterTable, DerivedRowNamesItsConstraint) {
  COMMON_PARAMETERS::PARAMTABLE(3).DERIVEDEQN = 2;
  // Only BESTVALUE changes, while INITVALUE and BESTVALUE0 stay at 1.5, so the 1.75 in the row
  // shows which field is read.
  COMMON_PARAMETERS::PARAMTABLE(3).BESTVALUE = 1.75;
  EXPECT_EQ(ReportParameterTableLines(0, 0, nullptr)[2],
            "Viscosity ratio for run 1\\T1.75 (calculated from constraint 2)");
}

TEST_F(ReportParameterTable, RepeatedFitsShowMeanAndSpread) {
  // Fits 1, 2, 3 of the density: mean 2, standard deviation 1.
  PARAMETERDATATYPE& density = COMMON_PARAMETERS::PARAMTABLE(2);
  density.SUM = 6.0;
  // With three fits the mean is 6 / 3 = 2 and the variance is (14 - 36 / 3) / (3 - 1) = 1. With a
  // single fit the divisor would be zero, so the spread prints as [none].
  density.SUM2 = 14.0;
  COMMON_PARAMETERS::PARAMTABLE(1).USELOG = 0;
  COMMON_PARAMETERS::PARAMTABLE(1).SUM = 3.0;
  COMMON_PARAMETERS::PARAMTABLE(1).SUM2 = 3.0;  // no spread
  // The held record gets no row here, because it has no spread between fits.
  EXPECT_EQ(ReportParameterTableLines(1, 3, nullptr),
            (std::vector<std::string>{"Temperature (deg K) for run 1\\T\\T1\\T0",
                                      "Density (g/cm\xB3) for run 2\\T\\T2\\T1"}));
  // One repeated fit has no spread to show.
  EXPECT_EQ(ReportParameterTableLines(1, 1, nullptr)[1], "Density (g/cm\xB3) for run 2\\T\\T6\\T[none]");
}

TEST_F(ReportParameterTable, FStatisticsRowsAndTheirFootnotes) {
  COMMON_PARAMETERS::PARAMTABLE(1).USELOG = 0;
  COMMON_PARAMETERS::PARAMTABLE(1).FPROB = 0.95f;
  COMMON_PARAMETERS::PARAMTABLE(2).FPROB = 0.68f;
  // Entry 0 belongs to record 1 and entry 1 to record 2. A missing F value turns the second row
  // into "[not completed]" without limits, and the missed upper limit of the first puts a star on
  // 3.1e2 and adds the footnote.
  const std::vector<double> f = {1.5, NO_VALUE}, lower = {280.0, 0.0}, upper = {310.0, 0.0};
  const std::vector<int32_t> lowMissed = {0, 0}, highMissed = {1, 0};
  const FStatTableInputs inputs{f, lower, upper, lowMissed, highMissed};
  EXPECT_EQ(ReportParameterTableLines(1, -1, &inputs),
            (std::vector<std::string>{
                "Temperature (deg K) for run 1\\T0.9500:1.5000\\T2.8e2\\T2.935e2\\T3.1e2*",
                "Density (g/cm\xB3) for run 2\\T0.6800:[not completed]",
                "* Desired F was not achieved for this limit; see F-statistics log (enable under Outputs...) for "
                "details."}));
  // No row with a positive confidence level: no rows, no footnotes.
  COMMON_PARAMETERS::PARAMTABLE(1).FPROB = 0.0f;
  // The missed-limit flag is still set, so this also shows that a footnote needs a row to refer
  // to.
  COMMON_PARAMETERS::PARAMTABLE(2).FPROB = 0.0f;
  EXPECT_TRUE(ReportParameterTableLines(1, -1, &inputs).empty());
}

TEST_F(ReportParameterTable, RichTextValuesUseSuperscriptPowers) {
  DATAXFERCONTROL::XF_OPARREPT.TYPE = 0;
  EXPECT_EQ(ReportParameterTableLines(0, 0, nullptr)[1],
            "Density (g/cm\xB3) for run 2\\T\\T1.00000\\T1.25000\\T5.00000\\.10\\^-1\\- - [none]");
  // TearDown does not restore the type, so plain text is put back here for later tests.
  DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;
}

TEST(ReportControlParameters, SectionLines) {
  CLAVERIEINFO::CONCCHANGE = 0.05;
  CLAVERIEINFO::NEGATIVECONTINUE = 0;
  CLAVERIEINFO::NTIMESTEPTRIES = 4;
  DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;
  const std::vector<std::string> lines = ReportControlParameterLines();
  // An ASSERT, because the checks below index into the list and a shorter one would be read past
  // its end.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "\\bOther control parameters");
  EXPECT_EQ(lines[4],
            "Maximum halvings of time step to avoid negative concentrations: 4   Allow negative concentrations: no");
  EXPECT_EQ(lines[5], "Maximum fractional concentration change to increase dt: 0.050");
}

// The kinetic calculator is handed no simplex, time-step or Monte Carlo
// settings: its section lists the kinetic integration alone, never zeros
// that no run used.
TEST(ReportControlParameters, TheKineticCalculatorListsOnlyWhatItUses) {
  FITINFO::KINETICCALCULATOR = 1;
  const std::vector<std::string> lines = ReportControlParameterLines();
  // Reset before the first assertion, so that a failed ASSERT cannot leave the flag set for other
  // tests.
  FITINFO::KINETICCALCULATOR = 0;
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "\\bOther control parameters");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("simplex"), std::string::npos) << line;
    EXPECT_EQ(line.find("time step"), std::string::npos) << line;
    EXPECT_EQ(line.find("Monte Carlo"), std::string::npos) << line;
  }
  // rfind with position 0 can only match at the start, which makes this a prefix test.
  EXPECT_EQ(lines[2].rfind("Maximum steps for kinetic integration", 0), 0u) << lines[2];
}

}  // namespace
