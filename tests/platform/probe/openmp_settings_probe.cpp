// A program linked as Brunvel is for its OpenMP settings, with QtCore, which
// needs the OpenMP runtime itself: it shows the settings its runtime took
// and whether the core's teams keep to the free processors.
#include <omp.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "core/data/parallel/team_size.h"

int main() {
  // QtCore stays among the program's libraries only when something of it is used.
  std::printf("Qt %s\n", qVersion());
  std::printf("free processor teams: %s\n", std::getenv(brunvel::kFreeProcessorTeams) != nullptr ? "on" : "off");
  std::fflush(stdout);
  omp_display_env(1);
  return 0;
}
