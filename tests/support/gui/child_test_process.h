// One test of this test executable run again in a fresh process: the state
// a process starts with, whatever the parent did before.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brunvel::testing {

struct FreshProcessRun {
  bool ended = false;  // the child ended on its own within the time allowed
  int exitCode = -1;
  std::string output;  // what the child wrote, standard output and error together
};

// Runs the tests `filter` names (disabled tests included, so a test meant
// only for a child can be one) in a child process with the parent's
// environment and `environment` added, and waits for it at most `milliseconds`.
FreshProcessRun TestsRunInFreshProcess(const std::string& filter,
                                       const std::vector<std::pair<std::string, std::string>>& environment,
                                       int milliseconds);

}  // namespace brunvel::testing
