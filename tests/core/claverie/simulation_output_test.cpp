// The output dispatcher: which writer runs at which moment of a run, the four
// flag combinations at the end of a run, and multi-wavelength runs.
#include "core/claverie/simulation_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/simulated_run_services.h"
#include "core/data/services/unit_table.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"

namespace brunvel::testing {
namespace {

// The fake writers turn each call into a short text in calls_, so one comparison of lists checks
// which writers ran, in what order and with which numbers. The tests drive run 2 of two, so a
// value taken from run 1 by mistake would show.
class OutputDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedOutputWriters& w = simulatedOutputWriters();
    w.scanFileWrite = [this](int32_t remove, int32_t scan, double, double omegaSqT, int32_t, double, double, int32_t,
                             int32_t) {
      calls_.push_back((remove ? "delete scan " : "scan ") + std::to_string(scan));
      // Each call overwrites this, a removal included, so a test sees the value of the last call.
      omegaSqT_ = omegaSqT;
    };
    w.scanFilePath = [](int32_t scan, int32_t run) {
      // The path depends on scan and run alone, so the store's argument can be foretold: scan 1 of
      // run 2 is /out/run2/1.RA1.
      return "/out/run" + std::to_string(run) + "/" + std::to_string(scan) + ".RA1";
    };
    w.infoFileWrite = [this](int32_t remove, int32_t nScans) {
      calls_.push_back((remove ? "delete info " : "info ") + std::to_string(nScans));
    };
    w.plotUpdate = [this](int32_t scan) { calls_.push_back("plot " + std::to_string(scan)); };
    w.concentrationFileWrite = [this](int32_t velocity, int32_t, int32_t scan, double time) {
      // The time is cut to a whole number to keep the expected texts short.
      calls_.push_back("conc " + std::to_string(velocity) + " " + std::to_string(scan) + " " +
                       std::to_string(static_cast<int>(time)));
    };
    w.multiWavelengthWrite = [this](int32_t run, std::string_view mode, int32_t scan, double, double, double,
                                    const double*, int32_t, int32_t) {
      calls_.push_back("mwl " + std::string(mode) + " " + std::to_string(run) + " " + std::to_string(scan));
    };
    simulatedRunServices().store = [this](std::string_view path, int32_t first, int32_t last, double meniscus,
                                          double base, std::string_view name, double, int32_t) {
      calls_.push_back("store " + std::string(path) + " " + std::to_string(first) + "-" + std::to_string(last) + " " +
                       std::string(name));
      meniscus_ = meniscus;
      base_ = base;
      // An empty answer means stored; any text is the reason for a failure.
      return storeFailure_;
    };
    FITINFO::SIMABRNAME = "Simulated.abr";
  }

  // "SCAN" for scans 1..2 of run 2, then "RUN ".
  void run(std::string_view end = "RUN ") {
    const double times[2] = {100.0, 200.0};
    for (int32_t scan = 1; scan <= 2; ++scan) {
      SIMOUTPUT("SCAN", scan, times[scan - 1], 20.0, 4.0, 40000.0, 2, times, 2, 41);
    }
    // The closing call carries scan number 3, one past the last scan, with the time of scan 2.
    SIMOUTPUT(end, 3, 200.0, 20.0, 4.0, 40000.0, 2, times, 2, 41);
  }

  ScopedTable<SimulatedOutputWriters> writers_{simulatedOutputWriters()};
  ScopedTable<SimulatedRunServices> store_{simulatedRunServices()};
  ClaverieWorld world_{[] {
    ClaverieRunSpec p;
    p.points = 41;
    p.runs = 2;
    return p;
  }()};
  std::vector<std::string> calls_;
  double omegaSqT_ = 0.0, meniscus_ = 0.0, base_ = 0.0;
  std::string storeFailure_;  // what the fake store answers
};

// The two flags of a simulation and the full list of calls they must lead to, in order.
struct FlagCase {
  const char* name;
  bool scans, cellFile;
  std::vector<std::string> calls;
};

class OutputFlags : public OutputDispatch, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(OutputFlags, DecideWhatIsWrittenKeptAndStored) {
  FITINFO::SIMULATIONWRITESSCANS = GetParam().scans;
  FITINFO::SIMULATIONWRITESABR = GetParam().cellFile;
  run();
  EXPECT_EQ(calls_, GetParam().calls);
}

// The store is given the path of the first scan file and the range 1-2, not a path for each scan.
const std::string kStore = "store /out/run2/1.RA1 1-2 Simulated.abr";

// The information file is written once, before the first scan file. Scan files are written even
// when only the cell file is wanted, because the store is made from them; they are removed after
// it, and the information file last. With both flags set they stay.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputFlags,
    ::testing::Values(FlagCase{"Nothing", false, false, {"plot 1", "plot 2"}},
                      FlagCase{"ScansOnly", true, false, {"plot 1", "info 2", "scan 1", "plot 2", "scan 2"}},
                      FlagCase{"CellFileOnly",
                               false,
                               true,
                               {"plot 1", "info 2", "scan 1", "plot 2", "scan 2", kStore, "delete scan 1",
                                "delete scan 2", "delete info 2"}},
                      FlagCase{"Both", true, true, {"plot 1", "info 2", "scan 1", "plot 2", "scan 2", kStore}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(OutputDispatch, StoreGetsTheGridEndsAndRunWithoutItsBlankIsTheEnd) {
  FITINFO::SIMULATIONWRITESABR = 1;
  run("RUN");
  // The removal comes only at the end of a run, so seeing it last proves that "RUN" was taken as
  // the end.
  EXPECT_EQ(calls_.back(), "delete info 2");
  EXPECT_EQ(meniscus_, OBJECTIVE::SIMRADIUS(1, 1, 2));
  EXPECT_EQ(base_, OBJECTIVE::SIMRADIUS(41, 1, 2));
  // The last scan is at 200 s and ω² is 4, which makes 800.
  EXPECT_DOUBLE_EQ(omegaSqT_, 800.0);  // t·ω² of the last scan written
}

// A run that could not be stored ends the job as a failure that names the
// file, and the scan files it was to be stored from are kept.
TEST_F(OutputDispatch, AFailedStoreStopsTheJobWithItsReasonAndKeepsTheScans) {
  // The list of failures is shared by the whole program, so it is emptied before the test, for an
  // exact comparison, and again after it.
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  FITINFO::SIMULATIONWRITESABR = 1;
  storeFailure_ = "The cell data file /out/Simulated.abr could not be stored: its folder is read-only for you.";
  run();
  EXPECT_EQ(calls_.back(), kStore) << "no scan file is removed";
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS(), std::vector<std::string>{storeFailure_});
  // The status may hold more than the reason, so the text is searched for and not compared whole.
  EXPECT_NE(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find(storeFailure_), std::string::npos);
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

TEST_F(OutputDispatch, ConcentrationFilesNameTheAnalysis) {
  // This switch works apart from the two scan flags: no scan file or information file appears in
  // the lists below.
  DATAXFERCONTROL::XF_OPARCONCR.PRODUCE = 1;
  FITINFO::EQUILIBRIUMFIT = 0;
  run();
  EXPECT_EQ(calls_, (std::vector<std::string>{"plot 1", "conc 1 1 100", "plot 2", "conc 1 2 200"}));
  calls_.clear();
  FITINFO::EQUILIBRIUMFIT = 1;
  // The call passes 0.0 as the time of the scan, yet -1 is expected in the log: the writer is
  // given the entry from the array of scan times. In the velocity run above the two agree, so only
  // this case tells them apart.
  const double equilibrium[1] = {-1.0};
  SIMOUTPUT("SCAN", 1, 0.0, 20.0, 4.0, 40000.0, 1, equilibrium, 1, 41);
  EXPECT_EQ(calls_, (std::vector<std::string>{"plot 1", "conc 0 1 -1"}));
  FITINFO::EQUILIBRIUMFIT = 0;
}

TEST_F(OutputDispatch, MultiWavelengthRunsReachOnlyTheirWriter) {
  RUNINFO::ISMULTIWL(1) = 2;
  // Both flags are on so that the ordinary writers would have work to do; their absence from the
  // list then means something.
  FITINFO::SIMULATIONWRITESSCANS = FITINFO::SIMULATIONWRITESABR = 1;
  const double times[2] = {100.0, 200.0};
  SIMOUTPUT("INIT", 0, 0.0, 20.0, 4.0, 40000.0, 2, times, 2, 41);
  run();
  // The two blanks after RUN are right: the mode is passed on with its own trailing blank.
  EXPECT_EQ(calls_, (std::vector<std::string>{"mwl INIT 2 0", "mwl SCAN 2 1", "mwl SCAN 2 2", "mwl RUN  2 3"}));
}

}  // namespace
}  // namespace brunvel::testing
