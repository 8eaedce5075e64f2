// The fit's counters as the thread that posts the status reads them (a torn
// value shows until the next post) and the Claverie list's row of the last
// run simulated, taken once and numbered, so that the screen, which shows
// the counters of the latest frame at each tick, lists each row once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screens/fit/fit_progress_texts.h"

namespace brunvel {

struct FitProgressSnapshot {
  FitProgressCounters counters;
  std::optional<std::array<std::string, 7>> claverieStep;  // none: no run simulated since the last take
  uint64_t claverieStepNumber = 0;                         // rows taken in this job, this one the last
};

FitProgressSnapshot FitProgressRead();

}  // namespace brunvel
