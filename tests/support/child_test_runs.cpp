// posix_spawn of /proc/self/exe, waitid and the kernel's list of locks.
#include "tests/support/child_test_runs.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace brunvel::testing {

pid_t ThisTestExecutableStarted(const std::string& testName,
                                const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
  // The pointers are collected only once variables has stopped growing, because a reallocation
  // would move the strings they point into.
  std::vector<char*> envp;
  for (std::string& text : variables) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=" + testName;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns an error number directly, and 0 means success.
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return child;
}

int ExitCodeAwait(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool AnyEndedOrPause(const std::vector<pid_t>& children) {
  for (const pid_t child : children) {
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be collected later by ExitCodeAwait. With WNOHANG the call
    // also returns 0 when the child still runs, so only a nonzero si_pid in the zeroed info tells
    // that it ended.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
      return true;
  }
  // Polling no descriptors is simply a sleep of 10 ms.
  poll(nullptr, 0, 10);
  return false;
}

int FlockWaiters(ino_t inode) {
  // Lines read "1: -> FLOCK  ADVISORY  WRITE 4242 00:2a:1234 0 EOF" for a
  // waiter, the file's device and inode in the sixth field.
  std::ifstream locks("/proc/locks");
  // The colon stops inode 234 from matching a line that ends in 1234.
  const std::string ofFile = ":" + std::to_string(inode);
  int waiters = 0;
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, kind, mode, access, pid, file;
    fields >> number >> arrow >> kind >> mode >> access >> pid >> file;
    // A holder's line has no arrow, so its FLOCK lands in the arrow field and the line is passed
    // over.
    if (arrow == "->" && kind == "FLOCK" && file.size() > ofFile.size() &&
        file.compare(file.size() - ofFile.size(), ofFile.size(), ofFile) == 0)
      ++waiters;
  }
  return waiters;
}

}  // namespace brunvel::testing
