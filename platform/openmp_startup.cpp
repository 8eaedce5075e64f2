// The OpenMP runtime's desktop settings, put into the environment before the
// runtime reads them.
#include "platform/openmp_startup.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/data/parallel/team_size.h"

extern char** environ;

namespace brunvel {

std::vector<std::pair<std::string, std::string>> OpenMpStartupSettings(const char* const* environment) {
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("OMP_") || variable.starts_with("GOMP_")) return {};
  }
  return {{"OMP_WAIT_POLICY", "PASSIVE"}, {"OMP_MAX_ACTIVE_LEVELS", "1"}, {kFreeProcessorTeams, "1"}};
}

void OpenMpStartupApply(char* argv[]) {
  const auto settings = OpenMpStartupSettings(environ);
  if (settings.empty()) return;
  for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
  execv("/proc/self/exe", argv);
}

}  // namespace brunvel
