// What the fit screen's 10-second timer reads of the core while a fit runs:
// its counters as they stand (a torn value shows until the next tick) and
// the Claverie list's row of the last run simulated, taken once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "screens/fit/fit_progress_texts.h"

namespace brunvel {

struct FitProgressSnapshot {
  FitProgressCounters counters;
  std::optional<std::array<std::string, 7>> claverieStep;  // none: no run simulated since the last take
};

FitProgressSnapshot FitProgressRead();

}  // namespace brunvel
