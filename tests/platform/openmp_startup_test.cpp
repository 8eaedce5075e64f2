// The program starts once, with an OpenMP runtime whose threads wait
// passively and never nest, unless the user set the runtime's variables:
// checked on the runtime of a small program linked as Brunvel is, whose
// QtCore needs the runtime as well, started with the environment of each case.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace brunvel {
namespace {

// The output of the probe, started with this process's environment without
// OMP_ and GOMP_ variables, plus `extra`; with its exit status.
std::string ProbeReport(const std::vector<std::string>& extra) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (!variable.starts_with("OMP_") && !variable.starts_with("GOMP_")) variables.emplace_back(variable);
  }
  variables.insert(variables.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string probe = BRUNVEL_OPENMP_PROBE;
  char* argv[] = {probe.data(), nullptr};

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, probe.c_str(), &actions, nullptr, argv, envp.data());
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
  return output + "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n";
}

TEST(OpenMpStartup, TheRuntimeWaitsPassivelyWithoutNestingUnlessTheUserSetItsVariables) {
  const std::vector<std::string> ours{"OMP_WAIT_POLICY = 'PASSIVE'", "GOMP_SPINCOUNT = '0'",
                                      "OMP_MAX_ACTIVE_LEVELS = '1'", "free processor teams: on"};
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  };
  const std::vector<Case> cases{
      {{}, ours, {}},
      // Names that only contain OMP_ are not the runtime's.
      {{"MY_OMP_FLAG=1", "NOTE=OMP_WAIT_POLICY=active"}, ours, {}},
      {{"OMP_WAIT_POLICY=ACTIVE", "OMP_MAX_ACTIVE_LEVELS=3"},
       {"OMP_WAIT_POLICY = 'ACTIVE'", "OMP_MAX_ACTIVE_LEVELS = '3'", "free processor teams: off"},
       {"GOMP_SPINCOUNT = '0'"}},
      // Any of the runtime's variables leaves the rest to the runtime's defaults.
      {{"OMP_NUM_THREADS=3"}, {"OMP_NUM_THREADS = '3'", "free processor teams: off"}, {"GOMP_SPINCOUNT = '0'"}},
      {{"GOMP_SPINCOUNT=1000"}, {"GOMP_SPINCOUNT = '1000'", "free processor teams: off"}, {}},
  };
  for (const Case& c : cases) {
    const std::string report = ProbeReport(c.environment);
    EXPECT_NE(report.find("exit status 0"), std::string::npos) << report;
    for (const std::string& text : c.shown) EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
    for (const std::string& text : c.notShown) EXPECT_EQ(report.find(text), std::string::npos) << text << "\n" << report;
  }
}

}  // namespace
}  // namespace brunvel
