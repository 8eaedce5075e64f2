// Sizing of a fit's run data against fake header reads.
#include "core/fit/fit_data_size.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data/values/cell_data_summary.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_arrays.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "core/dcdt/dcdt_arrays.h"
#include "tests/support/scoped_table.h"

namespace FITDATA {
namespace {

using brunvel::testing::ScopedTable;

// Drives FITDATA_SIZE, which turns the runs' header summaries into array extents and then renews
// the global fit arrays. AddRun fills a map that stands in for the cell data files, the fake
// header read installed by SetUp answers from that map, and Size makes the call and returns its
// outputs. The tests then compare those outputs and the global records with extents worked out by
// hand. Because the records and arrays outlive a test, SetUp sets the flags that steer the sizing
// and TearDown releases what it allocated. Runs must be added before Size, and a test that needs
// other values overwrites the records between the two.
class FitDataSize : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path comes as pointer and length, so the name is built from both and not from a
    // terminator. An unknown name gives status 7 and leaves the summary as it was; the same 7 is
    // expected later in SIZINGREADCODE.
    brunvel::runDataServices().cellDataFileSummaryRead = [this](int32_t& status, const char* path, int32_t length,
                                                                 CELLDATA::CELLDATASUMMARY& summary) {
      const std::string name(path, static_cast<size_t>(length));
      const auto found = files_.find(name);
      status = found == files_.end() ? 7 : 0;
      if (found != files_.end()) summary = found->second;
    };
    brunvel::progressServices().fitDataSized = [this] {
      ++sends_;
      return 0;
    };
    brunvel::promptServices().notice = [this](const brunvel::PromptRequest& request) { notices_ += request.text; };
    FITINFO::SIMULATION = 0;
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::RRSIZE = 0;
    FITINFO::KINETICCALCULATOR = 0;
    COMMON_SPECIES::NSPECIES = 2;
    DATAXFERCONTROL::XF_DCDTINMIN.COUNT = 0;
    ALLOCFAILURE_CLEAR();
  }
  void TearDown() override {
    SCANDATA::SCANARRAYSFREE();
    for (auto* array : {&CELLDATA::Y_XL, &CELLDATA::W_XL}) array->deallocate();
    CELLDATA::R_XL.deallocate();
    COMMON_SPECIES::EXTCOEFF.deallocate();
    SCANDATA::SIM.deallocate();
    SCANDATA::DCDTSAVECONC.deallocate();
    SCANDATA::DECONSPECIES.deallocate();
    // No test here uses more than three runs, so clearing runs 1 to 3 covers whatever AddRun or a
    // test left behind.
    for (int32_t run = 1; run <= 3; ++run) {
      RUNINFO::NWL(run) = 0;
      RUNINFO::SBSTART(run) = 0;
    }
    RUNINFO::NRUNS = 1;
    ALLOCFAILURE_CLEAR();
  }

  // Runs named "run1", "run2", ... with `scans` scans of `points` points.
  void AddRun(int32_t run, int32_t scans, int32_t points, bool equilibrium, int32_t inRange = 0) {
    CELLDATA::CELLDATASUMMARY summary;
    summary.NTIMES = scans;
    summary.MAXPOINTS = points;
    summary.MENISCUSTOBASE = inRange;
    summary.FLAGS = equilibrium ? 1 : 0;
    files_["run" + std::to_string(run)] = summary;
    RUNINFO::CELLDATAFILEPATH(run) = "run" + std::to_string(run);
    RUNINFO::NWL(run) = 1;
    RUNINFO::NRUNS = run;
  }

  struct Sized {
    // The outputs start at -5, a value no test expects, so an output that is never written shows
    // up as a failure.
    int32_t status = -5;
    int32_t fitRangePoints = -5;
    int32_t pointsPerScan = -5;
    int32_t nCurves = -5;
  };
  Sized Size() {
    Sized s;
    FITDATA_SIZE(s.status, s.fitRangePoints, s.pointsPerScan, s.nCurves, work1_, work2_);
    return s;
  }

  ScopedTable<brunvel::RunDataServices> runData_{brunvel::runDataServices()};
  ScopedTable<brunvel::ProgressServices> progress_{brunvel::progressServices()};
  ScopedTable<brunvel::PromptServices> prompts_{brunvel::promptServices()};
  std::map<std::string, CELLDATA::CELLDATASUMMARY> files_;
  brunvel::AllocatableArray<float, 3> work1_, work2_;
  int sends_ = 0;
  std::string notices_;
};

TEST_F(FitDataSize, NoRunsGiveZeroExtents) {
  RUNINFO::NRUNS = 0;
  // Set beforehand to show that sizing without runs clears the flag. The number of curves still
  // has its floor of 1, while the arrays are allocated with no elements.
  FITINFO::EQUILIBRIUMFIT = 1;
  const Sized s = Size();
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.pointsPerScan, 0);
  EXPECT_EQ(s.nCurves, 1);
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 0);
  EXPECT_EQ(SCANDATA::MAXSCANS, 0);
  EXPECT_TRUE(SCANDATA::OBS.allocated());
  EXPECT_EQ(SCANDATA::OBS.size(), 0);
}

TEST_F(FitDataSize, VelocityCurvesAreHalfTheScansAndAtLeastOne) {
  // The halving rounds down and is then raised to at least 1: 1 scan gives 0 and so 1, 3 scans
  // give 1, and 9801 scans give 4900.
  for (const auto& [scans, curves] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {9801, 4900}}) {
    AddRun(1, scans, 3, false);
    const Sized s = Size();
    EXPECT_EQ(s.nCurves, curves) << scans;
    EXPECT_EQ(SCANDATA::RADII.extent(2), curves);
    EXPECT_EQ(SCANDATA::OBS.extent(3), curves);
  }
}

TEST_F(FitDataSize, ExtentsAreTheLargestOfAllRuns) {
  AddRun(1, 6, 40, false, 30);
  AddRun(2, 10, 25, false, 20);
  AddRun(3, 4, 50, false, 12);
  // Each maximum now comes from a different run: 50 points from run 3, 10 scans from run 2, 3
  // wavelengths also from run 2, and 30 points in the fit range from run 1.
  RUNINFO::NWL(2) = 3;
  const Sized s = Size();
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.fitRangePoints, 30);
  EXPECT_EQ(s.pointsPerScan, 50);
  EXPECT_EQ(SCANDATA::MAXRADII, 50);
  EXPECT_EQ(SCANDATA::MAXSCANS, 10);
  EXPECT_EQ(SCANDATA::MAXWAVELENGTHS, 3);
  EXPECT_EQ(SCANDATA::MAXRUNS, 3);
  EXPECT_EQ(RUNINFO::NSCANS(2), 10);
  // 50 points, 3 wavelengths, 10 / 2 = 5 curves and 3 runs make 2250 values. The work and transfer
  // arrays below keep all 10 scans but have no extent for runs, hence 1500.
  EXPECT_EQ(SCANDATA::OBS.size(), 50 * 3 * 5 * 3);
  EXPECT_EQ(work1_.size(), 50 * 3 * 10);
  EXPECT_EQ(CELLDATA::Y_XL.size(), 50 * 3 * 10);
  EXPECT_EQ(CELLDATA::R_XL.size(), 50 * 10);
  EXPECT_FALSE(SCANDATA::SCANSEQ.allocated());
  // Withdrawn, then published again.
  EXPECT_EQ(sends_, 2);
  // The registration must hold the addresses of the arrays just allocated, since each sizing may
  // move them.
  EXPECT_EQ(brunvel::FitRunDataRegistered.observed, SCANDATA::OBS.data());
  EXPECT_EQ(brunvel::FitRunDataRegistered.radii, SCANDATA::RADII.data());
}

TEST_F(FitDataSize, TheLastRunDecidesTheEquilibriumFlag) {
  AddRun(1, 4, 10, true);
  AddRun(2, 4, 10, false);
  Size();
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 0);
  AddRun(1, 4, 10, false);
  AddRun(2, 5, 10, true);
  const Sized s = Size();
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 1);
  // An equilibrium fit keeps every scan as a curve: the larger of 4 and 5 is 5, where a velocity
  // fit would halve it to 2.
  EXPECT_EQ(s.nCurves, 5);
  EXPECT_TRUE(SCANDATA::SCANSEQ.allocated());
  EXPECT_TRUE(CLAVERIEINFO::SCANSEQHAT.allocated());
  EXPECT_FALSE(SCANDATA::OBS.allocated());
  // With an equilibrium fit SCANSEQ takes the place of OBS, in the allocation and in the
  // registration.
  EXPECT_EQ(brunvel::FitRunDataRegistered.observed, SCANDATA::SCANSEQ.data());
}

TEST_F(FitDataSize, AnEquilibriumSimulationKeepsItsFlagAndReadsNoHeader) {
  FITINFO::SIMULATION = 1;
  FITINFO::EQUILIBRIUMFIT = 1;
  FITINFO::RRSIZE = 200;
  DATAXFERCONTROL::XF_TOTALSCANS = 7;
  RUNINFO::NRUNS = 1;
  // A value no file supplies: if it is still 123 after the call, no header has overwritten the
  // scan count.
  RUNINFO::NSCANS(1) = 123;
  // The simulated run's fitted wavelengths count, not its file's columns.
  RUNINFO::NWL(1) = 2;
  RUNINFO::NWAVELENGTHS(1) = 1;
  // The simulation path leaves this argument alone, so the caller's 99 must come back unchanged.
  // The extents come from RRSIZE and XF_TOTALSCANS instead of a header.
  int32_t fitRangePoints = 99;
  int32_t status = 0, points = 0, curves = 0;
  FITDATA_SIZE(status, fitRangePoints, points, curves, work1_, work2_);
  FITINFO::SIMULATION = 0;
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 1);
  EXPECT_EQ(SCANDATA::MAXSCANS, 7);
  EXPECT_EQ(points, 200);
  EXPECT_EQ(fitRangePoints, 99);
  EXPECT_EQ(RUNINFO::NSCANS(1), 123);
  EXPECT_EQ(SCANDATA::MAXWAVELENGTHS, 2);
  EXPECT_EQ(SCANDATA::SIM.size(), 200 * 2 * 7 * 1);
}

TEST_F(FitDataSize, SizingAgainRenewsEveryArray) {
  AddRun(1, 4, 10, false);
  Size();
  // A marker in the old array. Finding 3e10 there after the second sizing proves that the contents
  // were renewed and not just the extents kept.
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 5.0;
  DATAXFERCONTROL::XF_DCDTINMIN.COUNT = 2;
  Size();
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFF(1, 1, 1), 3e10);
  EXPECT_EQ(SCANDATA::DCDTINMIN.COUNT, 2);
  EXPECT_EQ(SCANDATA::DCDTSAVECONC.size(), 10 * 2 * 2 * 1);
  // An empty list releases the saved concentrations.
  DATAXFERCONTROL::XF_DCDTINMIN.COUNT = 0;
  Size();
  EXPECT_FALSE(SCANDATA::DCDTSAVECONC.allocated());
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
}

TEST_F(FitDataSize, ClosingTheFitReleasesItsArraysButNotTheDcdtScreens) {
  AddRun(1, 4, 10, false);
  // A list with one entry makes Size allocate the saved concentrations; with an empty list their
  // release could not be observed.
  DATAXFERCONTROL::XF_DCDTINMIN.COUNT = 1;
  FITINFO::RRSIZE = 20;
  Size();
  // Allocated by the test itself, because it must survive FITARRAYSFREE; the test therefore also
  // has to release it.
  ASSERT_EQ(DCDT::r_xl.allocate(2, 1, 1), 0);
  FITARRAYS::FITARRAYSFREE();
  for (const bool allocated : {SCANDATA::OBS.allocated(), SCANDATA::RADII.allocated(), SCANDATA::WLSTDDEV.allocated(),
                               SCANDATA::SIM.allocated(), SCANDATA::DCDTSAVECONC.allocated(),
                               COMMON_SPECIES::EXTCOEFF.allocated(), CELLDATA::R_XL.allocated(),
                               CELLDATA::Y_XL.allocated(), CELLDATA::W_XL.allocated()}) {
    EXPECT_FALSE(allocated);
  }
  EXPECT_TRUE(DCDT::r_xl.allocated());
  DCDT::r_xl.deallocate();
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
}

TEST_F(FitDataSize, TheKineticCalculatorRegistersNothing) {
  FITINFO::KINETICCALCULATOR = 1;
  AddRun(1, 4, 10, false);
  Size();
  FITINFO::KINETICCALCULATOR = 0;
  // Neither the withdrawal nor the publication is sent, yet the arrays are still allocated.
  EXPECT_EQ(sends_, 0);
  EXPECT_TRUE(SCANDATA::OBS.allocated());
}

TEST_F(FitDataSize, AnUnreadableHeaderStopsWithItsRunAndFile) {
  AddRun(1, 4, 10, false);
  AddRun(2, 4, 10, false);
  // Changed after AddRun, so the map has no entry under this name and the fake returns 7. Run 1
  // stays readable, which shows that the failing run is reported and not simply the first.
  RUNINFO::CELLDATAFILEPATH(2) = "/missing/run.abr";
  const Sized s = Size();
  EXPECT_EQ(s.status, kSummaryUnreadable);
  EXPECT_EQ(SIZINGFAILEDRUN, 2);
  EXPECT_EQ(SIZINGREADCODE, 7);
  // The reader tells its reason and the fit's end names run and file: no box of the sizing's own.
  EXPECT_EQ(notices_, "");
  EXPECT_FALSE(SCANDATA::OBS.allocated());
  // The failure returns before the withdrawal, so not even the first of the usual two sends takes
  // place.
  EXPECT_EQ(sends_, 0);
}

TEST_F(FitDataSize, CountsBeyondCapacityStopWithAnAllocationFailure) {
  // One point over the limit in a header that reads well, so the status must come from the
  // capacity check and not from the read.
  AddRun(1, 4, kMaxPointsPerScan + 1, false);
  const Sized s = Size();
  EXPECT_EQ(s.status, kBeyondCapacity);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
  EXPECT_FALSE(SCANDATA::OBS.allocated());
}

}  // namespace
}  // namespace FITDATA
