// The global velocity fit of one interference run stored as 32 runs, M and
// s free, as whole processes: each entry starts the program as main() does
// in a fresh profile holding the model "Ideal". `Prepare` stores the run and
// its control file of 32 data sets, made on the program's screens, in the
// folder BRUNVEL_BENCH_FIT_FOLDER names; `Shown` fits that control file from
// a script (MENU FIT, LOAD, FIT) with the fit screen shown, as a user runs it;
// `Unshown` fits it on the fit's own worker thread, holding the job gate as
// the fit screen does, with no screen taking its frames. Both fits write
// their report and minimum files beside copies of the run and the control
// file in the profile, so that no run finds another's numbered files.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/preference_set.h"
#include "core/data/services/job_gate.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_global_fit.h"
#include "ui/fit/fit_thread.h"

namespace brunvel::shownfitbench {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kRuns = 32;  // data sets of the prepared control file, unless BRUNVEL_BENCH_FIT_RUNS says
constexpr int kFitMilliseconds = 900000;

// Where the control file names the folder of the run, in the prepared copy.
constexpr const char* kFolderMark = "<the run's folder>";

std::string EveryReplaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

class ThirtyTwoRunFit : public GlobalFitJourneyTest {
 protected:
  void SetUp() override {
    GlobalFitJourneyTest::SetUp();
    const char* folder = std::getenv("BRUNVEL_BENCH_FIT_FOLDER");
    ASSERT_NE(folder, nullptr) << "BRUNVEL_BENCH_FIT_FOLDER names the folder of the fit's files";
    prepared_ = fs::absolute(folder);
    ASSERT_TRUE(Start());
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
  }

  fs::path Experiment() const { return DataFolder() / "global"; }
  // The prepared run and control file copied into the profile's data
  // folder, where the fit writes its report and minimum files; the control
  // file's path.
  fs::path PreparedFilesCopy() {
    fs::create_directories(Experiment());
    fs::copy_file(prepared_ / "bsa.abr", Experiment() / "bsa.abr");
    const fs::path control = Experiment() / "fit32.abc";
    std::ofstream(control, std::ios::binary) << EveryReplaced(FileText(prepared_ / "fit32.abc"), kFolderMark,
                                                              Experiment().string());
    return control;
  }

  fs::path prepared_;
};

// The run and its control file are made in the profile's data folder, as a
// user makes them, and kept in the prepared folder, the control file's
// paths of the run's folder marked.
TEST_F(ThirtyTwoRunFit, Prepare) {
  const char* runs = std::getenv("BRUNVEL_BENCH_FIT_RUNS");
  const fs::path control = GlobalFitStore(Experiment(), "fit32.abc", runs != nullptr ? std::atoi(runs) : kRuns);
  ASSERT_FALSE(HasFailure());
  const fs::path stored = Experiment() / "bsa.abr";
  fs::copy_file(stored, prepared_ / "bsa.abr", fs::copy_options::overwrite_existing);
  std::ofstream(prepared_ / "fit32.abc", std::ios::binary)
      << EveryReplaced(FileText(control), Experiment().string(), kFolderMark);
}

TEST_F(ThirtyTwoRunFit, Shown) {
  const fs::path control = PreparedFilesCopy();
  const fs::path script = DataFolder() / "fit32.abs";
  FitScriptWrite(script, control.string());
  ASSERT_TRUE(ScriptRun(script)) << "the script's fit ends";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
}

TEST_F(ThirtyTwoRunFit, Unshown) {
  auto record = std::make_shared<FitThreadRecord>();
  record->input.controlFilePath = PreparedFilesCopy().string();
  record->input.cellDataSettings = std::make_shared<const CellDataJobSettings>(
      CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase));
  std::string refusal;
  record->gate = JobGate::begin("The fit", kFitJob, refusal);
  ASSERT_TRUE(record->gate) << refusal;
  CFitThread thread(record);
  ASSERT_TRUE(thread.start());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !thread.running(); }, kFitMilliseconds));
  EXPECT_EQ(record->result.status, 0) << record->result.ending;
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
}

}  // namespace brunvel::shownfitbench
