// Preparing the output folder of a simulation.
#include "core/fit/simulation_output_prepare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/simulated_output_records.h"
#include "tests/support/temp_dir.h"

namespace FITDATA {
namespace {

namespace fs = std::filesystem;

// Checks that SIMOUTPUT_PREPARE creates the output folder named in the global records, resets the
// recorded output names and text, and reports a folder it cannot make. A test writes a path below
// its own temporary folder into the records, calls the routine, and then looks at both the disk
// and the records. The paths are cleared afterwards, since one left behind would steer the next
// test.
class SimulationOutputPrepare : public ::testing::Test {
 protected:
  void TearDown() override {
    FITINFO::SIMULATIONABRDIR.clear();
    DATAXFERCONTROL::XF_CELLDATAFILEPATH(1).clear();
  }
  brunvel::testing::TempDir dir_;
};

TEST_F(SimulationOutputPrepare, MakesMissingFoldersWithoutMovingTheProcess) {
  const fs::path before = fs::current_path();
  const fs::path target = dir_.path() / "a" / "b" / "c";
  FITINFO::SIMULATIONABRDIR = target.string() + "/";
  // The old texts are markers, so the checks below prove that the call replaced them.
  FITINFO::SIMULATIONOUTPUTNAMES(1) = "old";
  FITINFO::SIMULATIONOUTPUTTEXT = "old";
  std::string message;
  EXPECT_EQ(SIMOUTPUT_PREPARE(message), 0);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(FITINFO::SIMULATIONOUTPUTNAMES(1), "[simulation incomplete]");
  EXPECT_TRUE(FITINFO::SIMULATIONOUTPUTTEXT.blank());
  EXPECT_EQ(SIMULATEDOUTPUT::SIMOUTPUTPREFIX.trimmed(), target.string() + "/") << "where the writers put the files";
  // Existing folders are accepted and left as they are.
  EXPECT_EQ(SIMOUTPUT_PREPARE(message), 0);
}

TEST_F(SimulationOutputPrepare, BlankFolderTakesTheFirstRunsFolder) {
  DATAXFERCONTROL::XF_CELLDATAFILEPATH(1) = (dir_.path() / "new").string() + "\\run.abr";
  std::string message;
  EXPECT_EQ(SIMOUTPUT_PREPARE(message), 0);
  // The folder is cut after the last separator, here a backslash, and keeps it; the directory made
  // on disk is named without it.
  EXPECT_EQ(FITINFO::SIMULATIONABRDIR.trimmed(), (dir_.path() / "new").string() + "\\");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "new"));
}

TEST_F(SimulationOutputPrepare, AFileInTheWayIsReportedByName) {
  // A regular file cannot contain a folder, so creating plain/sub has to fail.
  std::ofstream(dir_.path() / "plain").put('x');
  FITINFO::SIMULATIONABRDIR = (dir_.path() / "plain" / "sub").string();
  std::string message;
  EXPECT_EQ(SIMOUTPUT_PREPARE(message), kSimulationFolderFailed);
  EXPECT_NE(message.find((dir_.path() / "plain" / "sub").string()), std::string::npos);
}

}  // namespace
}  // namespace FITDATA
