// The installed F-statistics entry and its result tables.
#include "core/fit/fstatistics_entry.h"

#include "core/data/records/core_capacities.h"

namespace brunvel {

FStatResults::FStatResults()
    : fValue(kMaxFitParameters, NO_VALUE),
      lower(kMaxFitParameters),
      upper(kMaxFitParameters),
      lowerMissed(kMaxFitParameters),
      upperMissed(kMaxFitParameters) {}

FStatTableInputs FStatResults::Inputs() const { return {fValue, lower, upper, lowerMissed, upperMissed}; }

FStatisticsEntry& TheFStatistics() {
  static FStatisticsEntry entry;
  return entry;
}

}  // namespace brunvel
