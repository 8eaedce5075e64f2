// The numbers and modes of a fit's output files: two copies of the program
// starting one control file's fit at the same moment each get a number of
// their own, and a fit whose files are written on several threads leaves the
// user's umask and the modes it gives.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include "tests/files/fit_run/control_file_fit_run.h"
#include "tests/support/fresh_process.h"
#include "tests/support/child_test_runs.h"

namespace brunvel::fitrun {
namespace {

constexpr const char* kSharedFolder = "BRUNVEL_SHARED_FIT_FOLDER";
constexpr const char* kGoFile = "go";

mode_t UmaskListed() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  ADD_FAILURE() << "no Umask line in /proc/self/status";
  return 0;
}

class OutputNumberFitRun : public ControlFileFitRun {
 protected:
  // The stored run and its control file: a rich-text report, numbered like
  // the minimum file and the log, and the numbered copy of the control file.
  void FitStored() {
    const ControlDataSet set = IdealRunStored();
    ControlFileStore({set}, 24000.0, [](ControlScreenModel& screen) {
      screen.record().reportOutput.TYPE = 0;
      screen.record().controlFileCopy = true;
    });
  }
};

// Runs only in the copies the test below starts: the fit of the control file
// stored in the shared folder, begun when the go file appears.
TEST_F(OutputNumberFitRun, CopyOfTheFitsAtOnceTest) {
  const char* shared = std::getenv(kSharedFolder);
  if (shared == nullptr) GTEST_SKIP() << "runs only in the copies the fits-at-once test starts";
  const std::filesystem::path folder(shared);
  control_ = (folder / "ideal fit.abc").string();
  prefs_.actPathModel = (folder / "models").string();
  prefs_.modelFileName = "ModelInfo.txt";
  std::ofstream(folder / ("ready" + std::to_string(::getpid())));
  while (!std::filesystem::exists(folder / kGoFile)) ::usleep(1000);
  EXPECT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
}

TEST_F(OutputNumberFitRun, TwoCopiesStartingOneFitAtOnceEachGetANumberOfTheirOwn) {
  FitStored();
  std::vector<pid_t> copies;
  for (int k = 0; k < 2; ++k) {
    copies.push_back(testing::ThisTestExecutableStarted("OutputNumberFitRun.CopyOfTheFitsAtOnceTest",
                                                        {{kSharedFolder, dir_.path().string()}}));
    ASSERT_GT(copies.back(), 0);
  }
  const auto readyCount = [this] {
    int ready = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      ready += entry.path().filename().string().rfind("ready", 0) == 0 ? 1 : 0;
    return ready;
  };
  while (readyCount() < 2 && !testing::AnyEndedOrPause(copies)) {
  }
  std::ofstream(dir_ / kGoFile);
  for (const pid_t copy : copies) EXPECT_EQ(testing::ExitCodeAwait(copy), 0);

  const std::string control = FileText(control_);
  for (const char* number : {"001", "002"}) {
    SCOPED_TRACE(number);
    const std::string report = Output(std::string("_Report") + number + ".rtf");
    EXPECT_EQ(report.rfind("{\\rtf", 0), 0u) << "the report replaced its claim whole";
    EXPECT_GT(report.size(), 1000u);
    EXPECT_EQ(report.find_last_not_of("\r\n"), report.rfind('}')) << "the report is closed";
    EXPECT_EQ(Output(std::string("_") + number + ".abc"), control);
    EXPECT_EQ(MinimumFileBest(Output(std::string("_01Min") + number + ".txt")).params.size(), 2u);
    EXPECT_FALSE(Output(std::string("_Log") + number + ".txt").empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ideal fit_Report003.rtf"));
}

// The minimum files are committed on a thread of their own while the fit
// thread writes the report, the log and the control file's copy. A plain-text
// report leaves no empty rich-text name behind.
// In a fresh process: a test that mounts a small disk unshares the main
// thread's file-system context (and so its umask) from the threads that ran
// before it, which would then make files with the mask the process began with.
TEST_F(OutputNumberFitRun, AFitLeavesTheUmaskAndGivesItsFilesTheModesItLeavesInAFreshProcess) {
  if (testing::OtherTestsRanInThisProcess()) GTEST_SKIP() << testing::kFreshProcessOnly;
  FitStored();
  const mode_t before = ::umask(027);
  const int32_t status = StoredControlFileFit();
  const mode_t listed = UmaskListed();
  ::umask(before);
  ASSERT_EQ(status, 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_EQ(listed, 027u);
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("001") == std::string::npos) continue;
    written.insert(name);
    struct stat info{};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << name;
  }
  EXPECT_EQ(written, (std::set<std::string>{"ideal fit_001.abc", "ideal fit_01Min001.txt", "ideal fit_Log001.txt",
                                            "ideal fit_Report001.rtf"}));

  TheReportDocument().clear();
  REPORTLINES::REPORTLINEMAX = 0;
  ControlFileStore({IdealRunStored()}, 24000.0);  // a plain-text report
  ASSERT_EQ(StoredControlFileFit(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ideal fit_Report002.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ideal fit_Report002.rtf"));
}

}  // namespace
}  // namespace brunvel::fitrun
