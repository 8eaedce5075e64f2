// The program, once started, ignores the file-size signal, so that a write
// over a file-size limit fails with EFBIG instead of ending the program:
// checked on the program itself, started as a user starts it, through what
// the system reports of its signals.
#include "platform/file_size_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace brunvel {
namespace {

// The set of ignored signals of a process, from its status in /proc.
bool SignalIgnored(pid_t process, int signal) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) != 0) continue;
    const uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1) & 1u) != 0;
  }
  return false;
}

TEST(FileSizeSignal, TheStartedProgramIgnoresIt) {
  testing::TempDir home;
  std::vector<std::string> settings = {"HOME=" + home.path().string(),
                                       "XDG_CONFIG_HOME=" + (home / ".config").string(), "QT_QPA_PLATFORM=offscreen"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
      settings.push_back(text);
  }
  std::vector<char*> environment;
  for (std::string& text : settings) environment.push_back(text.data());
  environment.push_back(nullptr);
  std::string program = std::string(BRUNVEL_PROGRAM_DIRECTORY) + "/brunvel";
  char* arguments[] = {program.data(), nullptr};

  // The program starts with the signal's default action, whatever this process has.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaulted;
  sigemptyset(&defaulted);
  sigaddset(&defaulted, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaulted);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t started = 0;
  ASSERT_EQ(posix_spawn(&started, program.c_str(), nullptr, &attributes, arguments, environment.data()), 0) << program;
  posix_spawnattr_destroy(&attributes);

  // Looked at until the program ignores the signal or ends: it ignores it
  // first thing in main() and then waits at its first-start question, so
  // only a program that never ignores it ends (killed by the test's timeout
  // otherwise, never by a limit of ours). A pause between looks comes from
  // waiting on the program's end, which also tells when it ended.
  const int programEnd = static_cast<int>(syscall(SYS_pidfd_open, started, 0));
  ASSERT_GE(programEnd, 0);
  bool ignored = false;
  bool ended = false;
  while (!ignored && !ended) {
    ignored = SignalIgnored(started, SIGXFSZ);
    pollfd end{programEnd, POLLIN, 0};
    if (!ignored) ended = poll(&end, 1, 10) > 0;
  }
  close(programEnd);
  kill(started, SIGKILL);
  int status = 0;
  waitpid(started, &status, 0);
  EXPECT_TRUE(ignored);
}

}  // namespace
}  // namespace brunvel
