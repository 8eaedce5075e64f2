// The installed F-statistics entry and its result tables.
#include "core/fit/fstatistics_entry.h"

#include "core/data/values/core_capacities.h"

namespace brunvel {

FStatResults::FStatResults()
    : fValue(kMaxFitParameters, NO_VALUE),
      lower(kMaxFitParameters, NO_VALUE),
      upper(kMaxFitParameters, NO_VALUE),
      // A limit no search reached is missed: never reported as a converged 0.
      lowerMissed(kMaxFitParameters, 1),
      upperMissed(kMaxFitParameters, 1) {}

FStatTableInputs FStatResults::Inputs() const { return {fValue, lower, upper, lowerMissed, upperMissed}; }

FStatisticsEntry& TheFStatistics() {
  static FStatisticsEntry entry;
  return entry;
}

}  // namespace brunvel
