// The program starts with an OpenMP runtime whose threads wait passively and
// never nest, unless the user set the runtime's variables: checked on the
// runtime of a process started as the program starts.
#include "platform/openmp_startup.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace brunvel {
namespace {

constexpr const char* kReportFilter = "--gtest_filter=OpenMpStartup.RuntimeSettingsOfAStartedProgram";
constexpr const char* kReportSwitch = "BRUNVEL_OPENMP_REPORT";

TEST(OpenMpStartup, SettingsAreAddedOnlyWhereTheUserSetNoneOfTheRuntimesVariables) {
  using Settings = std::vector<std::pair<std::string, std::string>>;
  const Settings ours{
      {"OMP_WAIT_POLICY", "PASSIVE"}, {"OMP_MAX_ACTIVE_LEVELS", "1"}, {"BRUNVEL_FREE_PROCESSOR_TEAMS", "1"}};
  struct Case {
    std::vector<const char*> environment;
    Settings expected;
  };
  const std::vector<Case> cases{
      {{"HOME=/home/a", "PATH=/usr/bin", "MY_OMP_FLAG=1", "NOTE=OMP_WAIT_POLICY=active"}, ours},
      {{}, ours},
      {{"HOME=/home/a", "OMP_NUM_THREADS=3"}, {}},
      {{"OMP_WAIT_POLICY=active"}, {}},
      {{"GOMP_SPINCOUNT=1000", "PATH=/usr/bin"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<const char*> environment = c.environment;
    environment.push_back(nullptr);
    EXPECT_EQ(OpenMpStartupSettings(environment.data()), c.expected) << environment.size();
  }
  EXPECT_EQ(OpenMpStartupSettings(nullptr), ours);
}

// Runs only in a process that the test below starts: starts up as the
// program does, then shows the runtime's settings.
TEST(OpenMpStartup, RuntimeSettingsOfAStartedProgram) {
  if (std::getenv(kReportSwitch) == nullptr) GTEST_SKIP() << "shown only by a process the start-up test starts";
  char self[] = "/proc/self/exe";
  char filter[128];
  std::snprintf(filter, sizeof filter, "%s", kReportFilter);
  char* argv[] = {self, filter, nullptr};
  OpenMpStartupApply(argv);
  omp_display_env(1);
}

// The output of this test program run for the report above, its environment
// this one's without OMP_ and GOMP_ variables, plus `extra`.
std::string StartedProgramReport(const std::vector<std::string>& extra) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with("OMP_") && !variable.starts_with("GOMP_")) variables.emplace_back(variable);
  }
  variables.push_back(std::string(kReportSwitch) + "=1");
  variables.insert(variables.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = kReportFilter;
  char* argv[] = {self.data(), filter.data(), nullptr};

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  if (spawned != 0) return "not started";
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

TEST(OpenMpStartup, TheStartedRuntimeWaitsPassivelyWithoutNestingUnlessTheUserSetItsVariables) {
  const std::string ours = StartedProgramReport({});
  EXPECT_NE(ours.find("[  PASSED  ] 1 test"), std::string::npos) << ours;
  EXPECT_NE(ours.find("OMP_WAIT_POLICY = 'PASSIVE'"), std::string::npos) << ours;
  EXPECT_NE(ours.find("GOMP_SPINCOUNT = '0'"), std::string::npos) << ours;
  EXPECT_NE(ours.find("OMP_MAX_ACTIVE_LEVELS = '1'"), std::string::npos) << ours;

  const std::string users = StartedProgramReport({"OMP_WAIT_POLICY=ACTIVE", "OMP_MAX_ACTIVE_LEVELS=3"});
  EXPECT_NE(users.find("[  PASSED  ] 1 test"), std::string::npos) << users;
  EXPECT_NE(users.find("OMP_WAIT_POLICY = 'ACTIVE'"), std::string::npos) << users;
  EXPECT_EQ(users.find("GOMP_SPINCOUNT = '0'"), std::string::npos) << users;
  EXPECT_NE(users.find("OMP_MAX_ACTIVE_LEVELS = '3'"), std::string::npos) << users;
}

}  // namespace
}  // namespace brunvel
