// The minimisers' fit description, criterion name and per-run status rows.
#include "core/fit/fit_status_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/records/fit_status.h"
#include "core/data/text/text_formats.h"
#include "tests/core/fit/minpack_problems.h"

namespace {

using namespace brunvel;
using FITSTATUS::FitStatusTake;
using FITSTATUS::StatusBuffer;

struct Header {
  FixedText<30> description;
  // The preset word is a marker: fit type 9 has no criterion name, so the header must leave the
  // caller's text alone and the test still reads "kept".
  FixedText<11> criterion{"kept"};
  std::string row1, row2;
};

// Takes both page rows before the call, so that text pending from an earlier header is not picked
// up, and afterwards takes a row only if it is marked changed. A row the header did not write
// therefore comes back as an empty string.
Header HeaderRun(int32_t mode, int32_t fitNumber, const std::vector<double>& point) {
  FitStatusTake(StatusBuffer::Page, 1);
  FitStatusTake(StatusBuffer::Page, 2);
  Header h;
  FITSTATUSHEADER(mode, fitNumber, point, h.description, h.criterion);
  if (FITSTATUS::FitStatusChanged(StatusBuffer::Page, 1)) h.row1 = FitStatusTake(StatusBuffer::Page, 1);
  if (FITSTATUS::FitStatusChanged(StatusBuffer::Page, 2)) h.row2 = FitStatusTake(StatusBuffer::Page, 2);
  return h;
}

class FitStatusHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brunvel::testing::MinimiserStateReset(2, 0);
    using namespace COMMON_PARAMETERS;
    PARAMNAME(1) = "M1";
    PARAMNAME(2) = "s2";
    // M1 travels as a logarithm: the tests put log(2.5) in the point and the row must show 2.50,
    // while s2 is passed and shown as 1.5.
    PARAMTABLE(1).USELOG = 1;
    PARAMTABLE(2).ID = 2001;  // run 2
    FITINFO::FITTYPE = 1;
    FITINFO::FITTYPENAME = "RMS";
    FITINFO::FITREPEAT = 2;
    TEXTFORMATS::NUMBERFORMAT = "F6.2";
    FUNCVALUE(1) = 0.125;
  }
  void TearDown() override { TEXTFORMATS::NUMBERFORMAT = ""; }
};

TEST_F(FitStatusHeaderTest, DescriptionsAndCriterionNames) {
  struct Case {
    int32_t fitNumber, fitRepeat;
    const char* description;
  };
  // Fit 1 is the original input even with FITREPEAT at 3. For later fits FITREPEAT picks the
  // wording and the number shown is the fit number less one, so fit 4 reads 3. The values 0 and 5
  // match no method and give the unknown text.
  for (const Case& c : {Case{0, 2, ""}, Case{1, 3, "Fitting original input"}, Case{4, 2, "Fitting Monte Carlo 3"},
                        Case{2, 1, "Fitting subset 1"}, Case{5, 3, "Fitting F-statistics 4"},
                        Case{4, 0, "Fitting *UNK ERR EST METH* 3"}, Case{4, 5, "Fitting *UNK ERR EST METH* 3"}}) {
    FITINFO::FITREPEAT = c.fitRepeat;
    EXPECT_EQ(FitDescriptionText(c.fitNumber), c.description);
  }
  for (const auto& [type, name] : std::vector<std::pair<int32_t, std::string>>{
           {1, "std dev"}, {3, "std dev"}, {2, "sum abs dev"}, {4, "chi^2"}, {9, "kept"}}) {
    FITINFO::FITTYPE = type;
    EXPECT_EQ(HeaderRun(0, 1, {0.0, 1.0}).criterion.trimmed(), name);
  }
}

TEST_F(FitStatusHeaderTest, RowsOfParameterNamesAndStartingValues) {
  const Header start = HeaderRun(0, 1, {std::log(2.5), 1.5});
  EXPECT_EQ(start.description.trimmed(), "Fitting original input");
  EXPECT_EQ(start.row1, "Iter \t   M1\t   s2\tRMS");
  EXPECT_EQ(start.row2, "init  \t  2.50\t  1.50");
  // Mode 1 leaves the name row unwritten and adds the function value to the starting row. 0.125 is
  // a tie at two decimals and is expected as 0.12.
  const Header first = HeaderRun(1, 1, {std::log(2.5), 1.5});
  EXPECT_EQ(first.row1, "");
  EXPECT_EQ(first.row2, "init  \t  2.50\t  1.50\t  0.12");
  EXPECT_EQ(first.description.trimmed(), "");  // untouched in mode 1
}

TEST_F(FitStatusHeaderTest, CalculatorsAndSimulations) {
  // Both flags are set at once to show that the kinetic calculator's text wins over the
  // simulation's.
  FITINFO::KINETICCALCULATOR = 1;
  FITINFO::SIMULATION = 1;
  const Header kinetic = HeaderRun(0, 1, {0.0, 0.0});
  EXPECT_EQ(kinetic.row1, "Kinetic calculator");
  EXPECT_EQ(kinetic.row2, "");
  FITINFO::KINETICCALCULATOR = 0;
  EXPECT_EQ(HeaderRun(0, 1, {0.0, 0.0}).row1, "Simulating");
  EXPECT_EQ(HeaderRun(1, 1, {0.0, 0.0}).row2, "");
  FITINFO::SIMULATION = 0;
}

TEST_F(FitStatusHeaderTest, NoParameters) {
  // The names M1 and s2 are still in the table, so the rows must follow the count and not the
  // names.
  COMMON_PARAMETERS::NPARAMS = 0;
  const Header start = HeaderRun(0, 1, {});
  EXPECT_EQ(start.row1, "Iter \tRMS");
  EXPECT_EQ(start.row2, "init");  // stored without trailing blanks
  EXPECT_EQ(HeaderRun(1, 1, {}).row2, "init  \t  0.12");
}

}  // namespace
