// The committing thread of the minimum files: the newest text of a file is
// the one left in place, every file is in place once settled, a file that
// cannot be put in place comes back as a failure of its run, and a program
// killed while it replaces a file leaves the old file or the new one whole.
#include "core/fit/report/minimum_file_committer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_test_runs.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

MinimumFileProducer Written(const std::string& text) {
  return [text](WholeFileWriter& file, const std::atomic<bool>&) { return file.write(text); };
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MinimumFileCommitter, TheNewestTextOfEveryFileIsInPlaceOnceSettled) {
  testing::TempDir dir;
  for (int minimum = 1; minimum <= 20; ++minimum) {
    for (int run = 1; run <= 3; ++run) {
      const auto target = dir / ("cell_0" + std::to_string(run) + ".min");
      MinimumFileCommitLater(run, target.string(),
                             Written("Run " + std::to_string(run) + " Minimum " + std::to_string(minimum)));
    }
  }
  EXPECT_TRUE(MinimumFilesSettle().empty());
  for (int run = 1; run <= 3; ++run)
    EXPECT_EQ(Contents(dir / ("cell_0" + std::to_string(run) + ".min")), "Run " + std::to_string(run) + " Minimum 20");
  // Only the three files: every temporary file was renamed or discarded.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
}

TEST(MinimumFileCommitter, AFileBeingWrittenIsGivenUpForItsNewerText) {
  testing::TempDir dir;
  const auto target = dir / "cell_01.min";
  std::atomic<bool> writing = false;
  MinimumFileCommitLater(1, target.string(), [&writing](WholeFileWriter& file, const std::atomic<bool>& superseded) {
    file.write("the older minimum, never finished");
    writing = true;
    while (!superseded.load()) std::this_thread::yield();
    return false;
  });
  while (!writing.load()) std::this_thread::yield();
  MinimumFileCommitLater(1, target.string(), Written("the newer minimum"));
  EXPECT_TRUE(MinimumFilesSettle().empty()) << "a file given up is no failure";
  EXPECT_EQ(Contents(target), "the newer minimum");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(MinimumFileCommitter, AFileThatCannotReplaceItsTargetIsAFailureOfItsRun) {
  testing::TempDir dir;
  const auto target = dir / "cell_02.min";
  std::filesystem::create_directories(target / "in the way");  // a folder cannot be replaced by a file
  MinimumFileCommitLater(2, target.string(), Written("Run 2"));
  const std::vector<MinimumFileFailure> failures = MinimumFilesSettle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].run, 2);
  EXPECT_EQ(failures[0].name, target.string());
  EXPECT_NE(failures[0].errorNumber, 0);
  EXPECT_TRUE(MinimumFileFailuresTake().empty()) << "each failure is named once";
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST(MinimumFileCommitter, LeftoverTemporariesOfTheTargetsAreRemovedAndNothingElse) {
  testing::TempDir dir;
  const auto target = dir / "cell_01.min";
  const auto other = dir / "notes.txt";
  const std::vector<std::filesystem::path> leftovers = {dir / ".cell_01.min.Ab12Cd", dir / ".cell_02.min.Zz99yy"};
  const std::vector<std::filesystem::path> kept = {dir / ".notes.txt.Ab12Cd", dir / ".cell_01.min.young1",
                                                   dir / ".cell_01.min.toolong7"};
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& path : leftovers) {
    std::ofstream(path) << "half a file";
    std::filesystem::last_write_time(path, old);
  }
  for (const auto& path : kept) std::ofstream(path) << "not a leftover of ours";
  std::filesystem::last_write_time(kept[0], old);
  std::filesystem::last_write_time(kept[2], old);
  MinimumFilesSweepLater({target, dir / "cell_02.min", other.parent_path() / "missing folder" / "cell_03.min"});
  EXPECT_TRUE(MinimumFilesSettle().empty());
  for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(MinimumFileCommitter, AFileWhoseTextCannotBeWrittenIsAFailureAndTheOldFileStays) {
  testing::TempDir dir;
  const auto target = dir / "cell_01.min";
  std::ofstream(target) << "the last minimum";
  MinimumFileCommitLater(1, target.string(), [](WholeFileWriter&, const std::atomic<bool>&) { return false; });
  const std::vector<MinimumFileFailure> failures = MinimumFilesSettle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].run, 1);
  EXPECT_EQ(Contents(target), "the last minimum");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

constexpr const char* kKilledWriterTarget = "BRUNVEL_KILLED_WRITER_TARGET";
constexpr const char* kKilledWriterTest = "MinimumFileCommitter.WriterOfTheKillTest";

// The two texts the writer below puts in place in turn: several megabytes,
// of different lengths, so that a file cut short or mixed is neither.
std::string KillTestText(int which) {
  const std::string line = which == 0 ? std::string(99, 'a') + "\n" : std::string(79, 'b') + "\n";
  std::string text;
  for (int k = 0; k < 40000; ++k) text += line;
  return text;
}

// Runs only in the process the test below starts and kills: replaces the
// target with one text and the other until it is killed.
TEST(MinimumFileCommitter, WriterOfTheKillTest) {
  const char* target = std::getenv(kKilledWriterTarget);
  if (target == nullptr) GTEST_SKIP() << "runs only in the process the kill test starts";
  for (int k = 0;; k = 1 - k) {
    MinimumFileCommitLater(1, target, Written(KillTestText(k)));
    MinimumFilesSettle();
  }
}

// The events of mask in a folder, watched from the watch's making, waited
// for together with a child's end: the wait is over when enough says so of
// an event's file name (true), or when the child ends first (false).
class FolderWatch {
 public:
  FolderWatch(const std::filesystem::path& folder, uint32_t mask) : events_(inotify_init1(IN_CLOEXEC)) {
    if (events_ >= 0 && inotify_add_watch(events_, folder.c_str(), mask) < 0) {
      close(events_);
      events_ = -1;
    }
  }
  ~FolderWatch() {
    if (events_ >= 0) close(events_);
  }
  bool watching() const { return events_ >= 0; }

  bool Await(pid_t child, const std::function<bool(const std::string&)>& enough) const {
    const int childEnd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    bool done = false;
    while (!done && childEnd >= 0) {
      pollfd waits[] = {{events_, POLLIN, 0}, {childEnd, POLLIN, 0}};
      if (poll(waits, 2, -1) <= 0 || waits[1].revents != 0) break;
      alignas(inotify_event) char buffer[4096];
      const ssize_t got = read(events_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got && !done;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        done = event->len > 0 && enough(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (childEnd >= 0) close(childEnd);
    return done;
  }

 private:
  int events_;
};

TEST(MinimumFileCommitter, AProgramKilledWhileItReplacesAFileLeavesTheOldFileOrTheNewWhole) {
  testing::TempDir dir;
  const auto target = dir / "cell_01.min";
  const FolderWatch replacements(dir.path(), IN_MOVED_TO);
  ASSERT_TRUE(replacements.watching());
  const pid_t child = testing::ThisTestExecutableStarted(kKilledWriterTest, {{kKilledWriterTarget, target.string()}});
  ASSERT_GT(child, 0);

  // Each replacement is a rename into the folder: once the target has been
  // renamed into place a few times the writer is in its loop, and the kill
  // falls wherever the loop is. The folder's events and the child's end are
  // waited for together, so a writer that ends by itself fails the test.
  int replaced = 0;
  const bool looping =
      replacements.Await(child, [&](const std::string& name) { return name == target.filename() && ++replaced == 4; });
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(looping) << "the writer ended by itself";
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string text = Contents(target);
  EXPECT_TRUE(text == KillTestText(0) || text == KillTestText(1)) << text.size() << " bytes";
}

constexpr const char* kKilledFitFolder = "BRUNVEL_KILLED_FIT_FOLDER";
constexpr const char* kKilledFitTest = "MinimumFileCommitter.FitKilledWhileWritingItsMinimumFile";

// Runs only in the process the test below starts and kills: a fit's first
// minimum file is being written when the process is killed.
TEST(MinimumFileCommitter, FitKilledWhileWritingItsMinimumFile) {
  const char* folder = std::getenv(kKilledFitFolder);
  if (folder == nullptr) GTEST_SKIP() << "runs only in the process the sweep test starts";
  const std::filesystem::path target = std::filesystem::path(folder) / "expA_01Min001.txt";
  MinimumFilesSweepLater({target});
  MinimumFileCommitLater(1, target.string(), [](WholeFileWriter& file, const std::atomic<bool>&) -> bool {
    file.write(KillTestText(0));  // more than the writer collects: it reaches the disk
    for (;;) pause();             // the kill comes here
  });
  MinimumFilesSettle();
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Minimum files are numbered per fit, so a killed fit's half-written file is
// no later fit's target: the next fit writing in that folder removes every
// minimum file's leftover, and never the file another running copy is
// writing, nor a file of any other name.
TEST(MinimumFileCommitter, TheNextFitRemovesKilledFitsLeftoversButNoLiveWritersFile) {
  testing::TempDir dir;
  const FolderWatch writes(dir.path(), IN_MODIFY);
  ASSERT_TRUE(writes.watching());
  const pid_t child = testing::ThisTestExecutableStarted(kKilledFitTest, {{kKilledFitFolder, dir.path().string()}});
  ASSERT_GT(child, 0);
  const bool writing =
      writes.Await(child, [](const std::string& name) { return name.rfind(".expA_01Min001.txt.", 0) == 0; });
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(writing) << "the fit ended by itself";
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> killed = Listing(dir.path());
  ASSERT_EQ(killed.size(), 1u);
  ASSERT_EQ(killed[0].rfind(".expA_01Min001.txt.", 0), 0u) << killed[0];

  // Another copy of the program is writing its own minimum file here, and a
  // user keeps a hidden file that merely looks like a leftover; both are as
  // old as the killed fit's leftover is by the time the next fit runs.
  WholeFileWriter live(dir / "expB_02Min007.txt");
  ASSERT_TRUE(live.write("a minimum in the making"));
  std::ofstream(dir / ".notes_01Min001.doc.Ab12Cd") << "not ours";
  std::ofstream(dir / ".expC_03.min.Zz99yy") << "an unnumbered minimum file's leftover";
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& name : Listing(dir.path())) std::filesystem::last_write_time(dir / name, old);

  MinimumFilesSweepLater({dir / "expA_01Min002.txt"});
  EXPECT_TRUE(MinimumFilesSettle().empty());
  std::vector<std::string> kept = {".notes_01Min001.doc.Ab12Cd", live.temporaryPath().filename()};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Listing(dir.path()), kept);
  EXPECT_TRUE(live.commit()) << "the live writer's file is still its own";
}

}  // namespace
}  // namespace brunvel
