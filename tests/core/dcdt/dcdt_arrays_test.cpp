#include "core/dcdt/dcdt_arrays.h"
#include "core/data/services/allocation_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/services/alloc_status_check.h"
#include "core/data/records/fit_info.h"
#include "core/data/services/job_gate.h"
#include "core/dcdt/dcdt_listing.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/report_inputs.h"
#include "core/wda/wda_settings.h"
#include "tests/core/data/trace_recorder.h"

namespace {

class DcdtArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    DcdtArraysFree();
    SBDataFree();
    ALLOCFAILURE_CLEAR();  // a failure provoked by an earlier test is not this one's
    DCDT::wdaChosen = 0;
    FITINFO::SIMULATION = 0;
  }
  void TearDown() override {
    DcdtArraysFree();
    SBDataFree();
    ALLOCFAILURE_CLEAR();
  }
};

TEST_F(DcdtArrays, ReallocationTracesTheReleaseFirstAndKeepsTheRunningTotal) {
  const int64_t before = AllocationTraceTotal();
  brunvel::testing::TraceRecorder trace;
  ASSERT_EQ(ScansAllocate(10, 4, 2), 0);
  ASSERT_EQ(ScansAllocate(5, 2, 1), 0);
  EXPECT_EQ(DCDT::scans.size(), 10);
  EXPECT_EQ(AllocationTraceTotal(), before + 40);
  const std::vector<std::string> lines = trace.lines();
  ASSERT_EQ(lines.size(), 3u);
  // Columns count the leading line feed as column 1: kind at 31, status in
  // 33..36, extents 6 wide with a blank each, counts from column 75.
  const auto right = [](int64_t v, size_t w) {
    const std::string s = std::to_string(v);
    return std::string(w - s.size(), ' ') + s;
  };
  std::string expected = "\nAT: scans" + std::string(20, ' ') + "F    0     10      4      2 ";
  expected += std::string(74 - expected.size(), ' ') + "        80          320 " + right(before + 320, 15);
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(lines[1].substr(0, 37), "\nAT: scans" + std::string(20, ' ') + "x    0 ");
  EXPECT_EQ(lines[1].size(), 113u);
  EXPECT_EQ(std::stoll(lines[1].substr(98)), before);
  EXPECT_EQ(std::stoll(lines[2].substr(74, 10)), 10);
}

TEST_F(DcdtArrays, FreeingNothingTracesNothingAndWtIsFreedAsUntraced) {
  brunvel::testing::TraceRecorder trace;
  DcdtArraysFree();
  EXPECT_TRUE(trace.lines().empty());
  ASSERT_EQ(WtAllocate(8, 3), 0);
  DcdtArraysFree();
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_EQ(trace.lines()[0], "\nAT: wt                      is not allocated");
  EXPECT_FALSE(DCDT::wt.allocated());
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
}

TEST_F(DcdtArrays, TheWdaKeepsItsOwnSStarGrid) {
  ASSERT_EQ(DcdtAllocate(100, 3, 2), 0);
  EXPECT_TRUE(DCDT::sStarGrid.allocated());
  DCDT::wdaChosen = 1;
  ASSERT_EQ(DcdtAllocate(50, 3, 2), 0);
  EXPECT_FALSE(DCDT::sStarGrid.allocated());
  EXPECT_EQ(DCDT::sStarDcdtGrid.size(), 50);
  EXPECT_EQ(DCDT::dcdt.extent(2), 3);
  EXPECT_EQ(DCDT::dcdt.extent(3), 2);
}

TEST_F(DcdtArrays, ScanArraysAreLeftAloneDuringASimulation) {
  ASSERT_EQ(XlDataAllocate(20, 2, 4), 0);
  FITINFO::SIMULATION = 1;
  EXPECT_EQ(XlDataAllocate(5, 1, 1), 0);
  EXPECT_EQ(SBDataAllocate(5, 1), 0);
  EXPECT_EQ(DCDT::y_xl.size(), 160);
  EXPECT_FALSE(DCDT::r_SB.allocated());
}

TEST_F(DcdtArrays, ExtentsBelowZeroGiveEmptyArraysAndOmSqTSetStaysInside) {
  int32_t* counts = nullptr;
  ASSERT_EQ(NScansAllocate(-3, counts), 0);
  EXPECT_TRUE(DCDT::nScans.allocated());
  EXPECT_EQ(DCDT::nScans.size(), 0);
  double* first = nullptr;
  ASSERT_EQ(OmSqTAllocate(2, first), 0);
  const double values[3] = {1e10, 2e10, 3e10};
  EXPECT_EQ(OmSqTSet(0, values), 0);
  EXPECT_EQ(first[0], 0.0);
  EXPECT_NE(OmSqTSet(3, values), 0);  // more values than entries
  EXPECT_EQ(first[1], 0.0);
  EXPECT_EQ(OmSqTSet(2, values), 0);
  EXPECT_EQ(DCDT::omSqT(2), 2e10);
}

TEST_F(DcdtArrays, GroupAllocationsSizeEveryMemberAndTheFreeAllReleasesThem) {
  {
    brunvel::testing::TraceRecorder trace;
    ASSERT_EQ(GHatGAllocate(30, 1, 2), 0);
    ASSERT_EQ(trace.lines().size(), 5u);
    EXPECT_EQ(trace.lines()[0],
              "\nGHatGAllocate nSGridPoints=30 = 30 nRadialPoints=1 = 1 nWavelengths=2 = 2 Total=60 = 60");
  }
  ASSERT_EQ(DcdtAvgAllocate(30, 2), 0);
  ASSERT_EQ(SStarGridAllocate(1001, 4, 2), 0);
  EXPECT_EQ(DCDT::nSGridPoints, 1001);
  ASSERT_EQ(GGridUAllocate(4, 2), 0);
  EXPECT_EQ(DCDT::gGridU.size(), 1001 * 4 * 2);
  EXPECT_EQ(DCDT::sStar_x_g.size(), 60);
  EXPECT_EQ(DCDT::stdDevMeanGHats.size(), 60);
  DcdtArraysFree();
  for (bool allocated : {DCDT::gHat.allocated(), DCDT::dcdtAvg.allocated(), DCDT::gHatGrid.allocated(),
                         DCDT::gGridU.allocated(), DCDT::sStarGrid.allocated()})
    EXPECT_FALSE(allocated);
}

// Values a finished dc/dt and WDA leave behind.
void RecordsOfAFinishedRunSet() {
  ASSERT_EQ(ScansAllocate(4, 2, 1), 0);
  DCDT::nDcdtSGridPoints = 7;
  DCDT::wdaChosen = 1;
  DCDT::omegaSqDcdt = 3.5;
  DCDT::dumpDcdtData = 4;
  DCDT::RunDescriptionText = "Last run";
  DCDT::WdaInterpolationSetting = 0;
  WDA_ANALYSIS::smoothPct = 9.0;
  WDA_ANALYSIS::nSmoothPoints = 11;
}

void RecordsToFreshProcess() {
  brunvel::RecordsToInitial(DCDT::theArrays);
  brunvel::RecordsToInitial(DCDT::theResults);
  brunvel::RecordsToInitial(DCDT::theListingSwitch);
  brunvel::RecordsToInitial(DCDT::theReportInputs);
  brunvel::RecordsToInitial(WDA_ANALYSIS::theWdaRecords);
}

// The dc/dt and WDA records at the start of each job: a job that reads a
// family finds it as a fresh process has it, and a job that does not read it
// leaves what the other job's window still shows.
TEST(DcdtRecordFamilies, AJobStartsFromTheInitialValuesOfTheFamiliesItReads) {
  struct Case {
    const char* job;
    brunvel::CoreJobs reads;
    bool arrays, results, wda;  // whether the job reads the family
  };
  const Case cases[] = {
      {"The fit", brunvel::kFitJob, true, false, false},
      {"The dc/dt computation", brunvel::kDcdtJob, true, true, false},
      {"The wide distribution analysis", brunvel::kWdaJob, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    RecordsOfAFinishedRunSet();
    std::string refusal;
    brunvel::JobGateHold hold = brunvel::JobGate::begin(c.job, c.reads, refusal);
    ASSERT_TRUE(hold) << refusal;
    EXPECT_EQ(DCDT::scans.allocated(), !c.arrays);
    EXPECT_EQ(DCDT::nDcdtSGridPoints, c.arrays ? 0 : 7);
    EXPECT_EQ(DCDT::wdaChosen, c.arrays ? 0 : 1);
    EXPECT_EQ(DCDT::omegaSqDcdt, c.results ? 0.0 : 3.5);
    EXPECT_EQ(DCDT::dumpDcdtData, c.results ? 0 : 4);
    // The report values of a run: every job that computes one starts without the last run's.
    const bool reportInputs = c.reads != brunvel::kFitJob;
    EXPECT_EQ(DCDT::RunDescriptionText.blank(), reportInputs);
    EXPECT_EQ(DCDT::WdaInterpolationSetting, reportInputs ? 1 : 0);
    EXPECT_EQ(WDA_ANALYSIS::smoothPct, c.wda ? 2.0 : 9.0);
    EXPECT_EQ(WDA_ANALYSIS::nSmoothPoints, c.wda ? 0 : 11);
    hold.end();
    RecordsToFreshProcess();
  }
}

}  // namespace
