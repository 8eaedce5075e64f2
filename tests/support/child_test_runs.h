// Tests that need another process of their own (a second copy of the
// program saving at once, a writer killed mid-file) start this test
// executable again on one test that runs only there, told what to do by
// environment variables.
//
//   const pid_t copy = ThisTestExecutableStarted("Suite.ChildPart", {{"VARIABLE", "value"}});
//   ...
//   EXPECT_EQ(ExitCodeAwait(copy), 0);
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace brunvel::testing {

// Starts this executable on the test named testName (a full name, as
// --gtest_filter takes it) with the environment of this process and
// environment added; -1 when it could not be started.
pid_t ThisTestExecutableStarted(const std::string& testName,
                                const std::vector<std::pair<std::string, std::string>>& environment);

// Waits for the child's end: its exit code, or -1 when a signal ended it.
int ExitCodeAwait(pid_t child);

// True when one of the children has ended (it is left to be awaited);
// otherwise pauses a moment, so that a loop of looks does not spin, and says false.
bool AnyEndedOrPause(const std::vector<pid_t>& children);

// How many processes wait for an exclusive flock on the file of inode,
// as the kernel lists them in /proc/locks.
int FlockWaiters(ino_t inode);

}  // namespace brunvel::testing
