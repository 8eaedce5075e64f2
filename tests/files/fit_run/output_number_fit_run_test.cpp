// The numbers and modes of a fit's output files: two copies of the program
// starting one control file's fit at the same moment each get a number of
// their own, and a fit whose files are written on several threads leaves the
// user's umask and the modes it gives.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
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

// Every umask the system lists while it runs, read over and over on a thread
// of its own: a mask set even for a moment, as reading it by setting it does,
// shows among them.
class UmasksListedMeanwhile {
 public:
  UmasksListedMeanwhile()
      : reader_([this](std::stop_token stop) {
          while (!stop.stop_requested()) {
            const mode_t mask = UmaskListed();
            const std::lock_guard lock(mutex_);
            seen_.insert(mask);
          }
        }) {}
  // The masks listed from the start until now.
  std::set<mode_t> Stop() {
    reader_.request_stop();
    reader_.join();
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::set<mode_t> seen_;
  std::jthread reader_;
};

class OutputNumberFitRun : public ControlFileFitRun {
 protected:
  // The stored run and its control file naming it `runs` times: a rich-text
  // report, numbered like the minimum files and the log, and the numbered
  // copy of the control file.
  void FitStored(size_t runs = 1) {
    const ControlDataSet set = IdealRunStored();
    ControlFileStore(std::vector<ControlDataSet>(runs, set), 24000.0, [](ControlScreenModel& screen) {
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

// The minimum files are committed on a thread of their own, 32 at a time on
// a few threads, while the fit thread writes the report, the log and the
// control file's copy: many writers on several threads at once, in two fits.
// The second fit's plain-text report leaves no empty rich-text name behind.
// In a fresh process: a test that mounts a small disk unshares the main
// thread's file-system context (and so its umask) from the threads that ran
// before it, which would then make files with the mask the process began with.
TEST_F(OutputNumberFitRun, AFitLeavesTheUmaskAndGivesItsFilesTheModesItLeavesInAFreshProcess) {
  if (testing::OtherTestsRanInThisProcess()) GTEST_SKIP() << testing::kFreshProcessOnly;
  constexpr int kRuns = 32;
  FitStored(kRuns);
  const mode_t before = ::umask(027);
  UmasksListedMeanwhile meanwhile;
  const int32_t first = StoredControlFileFit();
  TheReportDocument().clear();
  REPORTLINES::REPORTLINEMAX = 0;
  ControlFileStore(std::vector<ControlDataSet>(kRuns, IdealRunStored()), 24000.0);  // a plain-text report
  const int32_t second = StoredControlFileFit();
  const std::set<mode_t> listed = meanwhile.Stop();
  ::umask(before);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_EQ(listed, std::set<mode_t>{027}) << "the umask was changed while the fits ran";
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("001") == std::string::npos && name.find("002") == std::string::npos) continue;
    written.insert(name);
    struct stat info{};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << name;
  }
  std::set<std::string> expected{"ideal fit_001.abc", "ideal fit_Log001.txt", "ideal fit_Report001.rtf",
                                 "ideal fit_Log002.txt", "ideal fit_Report002.txt"};
  for (int run = 1; run <= kRuns; ++run)
    for (const char* number : {"001", "002"})
      expected.insert("ideal fit_" + std::string(run < 10 ? "0" : "") + std::to_string(run) + "Min" + number + ".txt");
  EXPECT_EQ(written, expected) << "the plain-text report leaves no empty rich-text name behind";
}

}  // namespace
}  // namespace brunvel::fitrun
