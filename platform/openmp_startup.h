// The OpenMP runtime's settings for a desktop program: worker threads that
// wait passively (they sleep between parallel regions instead of spinning,
// so the other programs of a busy desktop keep their cores and a fit is not
// slowed by its own idle threads), no nested parallel regions (the fit's
// loop over runs and the steps inside it never multiply their teams), and the
// core's teams kept to the processors other programs leave free. The
// runtime reads its settings from the environment once, when it is loaded,
// before main() runs; so they are put into the environment and the program
// image is started again. A user who set any OMP_ or GOMP_ variable has
// chosen the runtime's behaviour: then nothing is added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brunvel {

// The variables (name, value) to add to an environment of NAME=VALUE entries
// (null-terminated, may be null): none when it holds any variable whose name
// begins with OMP_ or GOMP_.
std::vector<std::pair<std::string, std::string>> OpenMpStartupSettings(const char* const* environment);

// The first call of main(): when settings are due, sets them and executes the
// program image again with the same arguments (the process keeps its id).
// Returns when nothing had to be added, or when the program could not be
// started again (the runtime then keeps its own defaults).
void OpenMpStartupApply(char* argv[]);

}  // namespace brunvel
