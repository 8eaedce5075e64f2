// The OpenMP runtime's settings for a desktop program: worker threads that
// wait passively (they sleep between parallel regions instead of spinning,
// so the other programs of a busy desktop keep their cores and a fit is not
// slowed by its own idle threads), no nested parallel regions (the fit's
// loop over runs and the steps inside it never multiply their teams), and the
// core's teams kept to the processors other programs leave free. A user who
// set any OMP_ or GOMP_ variable has chosen the runtime's behaviour: then
// nothing is added.
//
// The runtime reads its settings from the environment once, in its own
// initialiser, before main() runs. This file is the whole of a small shared
// library whose initialiser puts the settings into the environment; the
// loader initialises it first as long as it sits deeper in the program's
// library tree than the runtime's other users (cmake/BrunvelOpenMpStartup.cmake
// says how it is linked). It uses the C library only, which the loader has
// initialised by then.
#include <cstdlib>
#include <string_view>

#include "core/data/parallel/team_size.h"

extern char** environ;

namespace brunvel {
namespace {

struct OpenMpSetting {
  const char* name;
  const char* value;
};

constexpr OpenMpSetting kOpenMpSettings[] = {
    {"OMP_WAIT_POLICY", "PASSIVE"}, {"OMP_MAX_ACTIVE_LEVELS", "1"}, {kFreeProcessorTeams, "1"}};

bool UserChoseTheRuntimesSettings() {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("OMP_") || variable.starts_with("GOMP_")) return true;
  }
  return false;
}

[[gnu::constructor]] void OpenMpSettingsIntoTheEnvironment() {
  if (UserChoseTheRuntimesSettings()) return;
  for (const OpenMpSetting& setting : kOpenMpSettings) setenv(setting.name, setting.value, 1);
}

}  // namespace
}  // namespace brunvel
