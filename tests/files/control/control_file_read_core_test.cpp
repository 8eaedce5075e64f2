// The fit thread's road to a control file: installed with the run-data
// services, it reads the file on a worker with the job's preference snapshot
// and the model file named there, and hands it over to the core's records;
// a file it cannot use gives status 4 with its reason.
#include "files/control/control_file_read_core.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>

#include "core/data/records/model_records.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "files/control/control_file_writer.h"
#include "models/model_file.h"
#include "screens/control/control_screen_model.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

class ControlFileReadCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = testing::ControlTestPreferences();
    prefs_.actPathModel = folder_.path().string();
    prefs_.modelFileName = "ModelInfo.txt";
    InstallRunDataServices();
  }

  void ModelStore(ModelRecord model) {
    ModelFileWriteFlags flags;
    flags.updateDate = true;
    std::string error;
    int counter = 0;
    ASSERT_EQ(ModelFileWrite(&model, nullptr, prefs_.actPathModel + "/" + prefs_.modelFileName, error, flags,
                             nullptr, counter),
              kModelFileWriteDone)
        << error;
  }

  // A control file of the model file's first model, written by the program's own writer.
  std::string ControlFileStore() {
    ControlScreenModel screen(prefs_);
    int version = 0;
    EXPECT_EQ(screen.ModelFileLoadAll(version), 1);
    screen.currentSlot = 0;
    const std::string path = (folder_ / "fit.abc").string();
    std::string text;
    std::string refused;
    EXPECT_TRUE(ControlFileTextBuild(screen, path, 1700000000, text, refused)) << refused;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The installed entry, called on a worker as the fit thread calls it, while
  // the job of `job`'s settings runs.
  static int32_t ReadOnWorker(const std::string& path, const CellDataJobSettings& job, std::string& message) {
    int32_t status = -1;
    std::thread fit([&] {
      const RunDataJob running(std::make_shared<const CellDataJobSettings>(job));
      const RunDataJobBinding bound(running);
      status = CoreControlFileRead(path, false, message);
    });
    fit.join();
    return status;
  }
  // The settings of a job that took the test's preferences.
  CellDataJobSettings JobWithPreferences() const {
    CellDataJobSettings job;
    job.preferences = std::make_shared<const PreferenceValues>(prefs_);
    return job;
  }

  PreferenceValues prefs_;
  testing::TempDir folder_;
  testing::PromptCatcher prompts_;
  testing::ScopedTable<RunDataServices> services_{runDataServices()};
};

TEST_F(ControlFileReadCoreTest, AStoredFileReachesTheCoreFromTheJobsSnapshot) {
  ModelStore(testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}}));
  const std::string path = ControlFileStore();
  MODELINFO::MODEL.MODELNAME = "";
  std::string message;
  EXPECT_EQ(ReadOnWorker(path, JobWithPreferences(), message), 0) << message;
  EXPECT_EQ(MODELINFO::MODEL.MODELNAME.trimmed(), "Dimer");
}

TEST_F(ControlFileReadCoreTest, WhatCannotBeUsedIsStatusFour) {
  std::string message;
  EXPECT_EQ(ReadOnWorker("/nowhere/fit.abc", CellDataJobSettings{}, message), 4);
  EXPECT_NE(message.find("No settings were handed to this job"), std::string::npos) << message;

  EXPECT_EQ(ReadOnWorker((folder_ / "fit.abc").string(), JobWithPreferences(), message), 4) << "no model file";
  ModelStore(testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}}));
  EXPECT_EQ(ReadOnWorker((folder_ / "missing.abc").string(), JobWithPreferences(), message), 4);
  EXPECT_NE(message.find("missing.abc"), std::string::npos) << message;
}

}  // namespace
}  // namespace brunvel
