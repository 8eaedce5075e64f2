// The committing thread of the minimum files: the newest text of a file is
// the one left in place, every file is in place once settled, a file that
// cannot be put in place comes back as a failure of its run, and a program
// killed while it replaces a file leaves the old file or the new one whole.
#include "core/fit/report/minimum_file_committer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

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
constexpr const char* kKilledWriterFilter = "--gtest_filter=MinimumFileCommitter.WriterOfTheKillTest";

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

TEST(MinimumFileCommitter, AProgramKilledWhileItReplacesAFileLeavesTheOldFileOrTheNewWhole) {
  testing::TempDir dir;
  const auto target = dir / "cell_01.min";
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
  variables.push_back(std::string(kKilledWriterTarget) + "=" + target.string());
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = kKilledWriterFilter;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  // Each replacement is a rename into the folder: once the target has been
  // renamed into place a few times the writer is in its loop, and the kill
  // falls wherever the loop is. The folder's events and the child's end are
  // waited for together, so a writer that ends by itself fails the test.
  const int events = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(events, 0);
  ASSERT_GE(inotify_add_watch(events, dir.path().c_str(), IN_MOVED_TO), 0);
  const int childEnd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  ASSERT_GE(childEnd, 0);
  int replacements = 0;
  int status = 0;
  while (replacements < 4) {
    pollfd waits[] = {{events, POLLIN, 0}, {childEnd, POLLIN, 0}};
    ASSERT_GT(poll(waits, 2, -1), 0);
    ASSERT_EQ(waits[1].revents, 0) << "the writer ended by itself";
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(events, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && target.filename() == event->name) ++replacements;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(events);
  close(childEnd);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string text = Contents(target);
  EXPECT_TRUE(text == KillTestText(0) || text == KillTestText(1)) << text.size() << " bytes";
}

}  // namespace
}  // namespace brunvel
