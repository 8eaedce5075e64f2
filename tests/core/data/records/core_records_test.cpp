// The fit, run, scan and shared records: start-up state, clearing, shapes at
// their capacities and the criterion and method names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "tests/support/fresh_process.h"

namespace brunvel {
namespace {

// Exercises records that are process-wide globals, so values written by one test are still there
// for the next. The start-up test therefore runs only while no other test has run in the process,
// and the remaining tests write what they need before reading it back. Arrays are addressed from 1
// with the scan as the first index. Text fields have a fixed length and come back padded with
// blanks, which is why expected texts are built with explicit padding.
TEST(CoreRecords, StartZeroAndBlankInAFreshProcess) {
  if (testing::OtherTestsRanInThisProcess()) GTEST_SKIP() << testing::kFreshProcessOnly;
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);
  EXPECT_EQ(FITINFO::KINETICCALCULATOR, 0);
  EXPECT_EQ(FITINFO::MONTECARLOSTDDEV, 0.0);
  EXPECT_TRUE(RUNINFO::CELLDATAFILEPATH(32).blank());
  EXPECT_EQ(RUNINFO::OMSQT(kMaxScans, kMaxRuns), 0.0);
  EXPECT_FALSE(SCANDATA::SCANSEQ.allocated());
}

TEST(CoreRecords, RunInfoClearResetsCountAndTextsOnly) {
  RUNINFO::NRUNS = 7;
  for (int run = 1; run <= kMaxRuns; ++run) {
    RUNINFO::RUNDESCRIPTION(run) = "sample " + std::to_string(run);
    RUNINFO::RUNDATE(run) = "12/14/26";
    RUNINFO::RUNTIME(run) = "083015";
  }
  // The path and RM(2) are set because the clear must leave them alone; they are checked again
  // after it.
  RUNINFO::CELLDATAFILEPATH(3) = "/data/run3.abr";
  RUNINFO::RM(2) = 5.9;
  RUNINFO::RUNINFO_CLEAR();
  // The cleared count is 1, not 0.
  EXPECT_EQ(RUNINFO::NRUNS, 1);
  for (int run = 1; run <= kMaxRuns; ++run) {
    EXPECT_EQ(RUNINFO::RUNDESCRIPTION(run).str(), std::string(85, ' '));
    EXPECT_EQ(RUNINFO::RUNDATE(run).str(), std::string(8, ' '));
    EXPECT_EQ(RUNINFO::RUNTIME(run).str(), std::string(6, ' '));
  }
  EXPECT_TRUE(RUNINFO::CELLDATAFILEPATH(3) == "/data/run3.abr");
  EXPECT_EQ(RUNINFO::RM(2), 5.9);
}

// A run of 9801 scans fills its column of every (scan, run) field; the next
// run's column follows it.
TEST(CoreRecords, PerScanFieldsHoldAFullRunScanFirst) {
  // A sentinel in run 1 shows that filling run 2 does not spill backwards.
  RUNINFO::NPOINTSEXP(1, 1) = -7;
  for (int scan = 1; scan <= kMaxScans; ++scan) {
    RUNINFO::NPOINTSEXP(scan, 2) = scan;
    COMMON_UNCLASSIFIED::SCANTIME(scan, 2) = 10.0 * scan;
  }
  // Neighbouring addresses prove the layout: the last scan of one run sits directly before scan 1
  // of the next.
  EXPECT_EQ(&RUNINFO::NPOINTSEXP(kMaxScans, 1) + 1, &RUNINFO::NPOINTSEXP(1, 2));
  EXPECT_EQ(&RUNINFO::NPOINTSEXP(kMaxScans, 2) + 1, &RUNINFO::NPOINTSEXP(1, 3));
  EXPECT_EQ(RUNINFO::NPOINTSEXP(kMaxScans, 2), kMaxScans);
  EXPECT_EQ(COMMON_UNCLASSIFIED::SCANTIME(kMaxScans, 2), 98010.0);
  EXPECT_EQ(RUNINFO::NPOINTSEXP(1, 1), -7) << "the other runs keep their values";
}

TEST(CoreRecords, CriterionNamesAreBlankOutsideTheirRange) {
  struct Case {
    int32_t type;
    const char* shortName;
    const char* longName;
  };
  for (const Case& c : {Case{0, "       ", ""}, Case{1, "Std dev", "standard deviation"},
                        Case{2, "Abs dev", "average of absolute deviations"}, Case{3, "Var'nce", "variance"},
                        Case{4, "Chi2   ", "chi^2"}, Case{5, "       ", ""}, Case{-1, "       ", ""}}) {
    // Junk goes in first so that a type outside 1..4 must actively blank both names rather than
    // leave the old ones.
    FITINFO::FITTYPENAME = "junk";
    FITINFO::FITCRITERION = "junk";
    FITINFO::FITTYPE = c.type;
    FitTypeNamesSet();
    EXPECT_EQ(FITINFO::FITTYPENAME.str(), c.shortName) << c.type;
    // The long name fills 30 characters, so "variance" is followed by 22 blanks.
    EXPECT_EQ(FITINFO::FITCRITERION.str(), std::string(c.longName) + std::string(30 - std::strlen(c.longName), ' '));
  }
  for (const auto& [method, name] : std::vector<std::pair<int32_t, std::string>>{
           {0, ""}, {1, "Simplex"}, {2, "Levenberg-Marquardt"}, {3, ""}}) {
    FITINFO::FITMETHODNAME = "junk";
    FITINFO::FITMETHOD = method;
    FitMethodNameSet();
    EXPECT_EQ(FITINFO::FITMETHODNAME.trimmed(), name) << method;
    EXPECT_EQ(FITINFO::FITMETHODNAME.size(), 30u);
  }
}

}  // namespace
}  // namespace brunvel
