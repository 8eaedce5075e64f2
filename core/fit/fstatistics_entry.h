// The F-statistics error limits run after a fit: an entry that the error
// estimation installs, and the result tables it fills for the report.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/fit/report/report_parameter_table.h"

namespace brunvel {

// One entry per fit parameter (index 0 is parameter 1): the F reached
// (NO_VALUE until a search completes), the limits (NO_VALUE until found), and
// whether the wanted F was missed at each limit (1 until a search converges).
struct FStatResults {
  FStatResults();
  std::vector<double> fValue, lower, upper;
  std::vector<int32_t> lowerMissed, upperMissed;
  FStatTableInputs Inputs() const;
};

// points: the data points of the fit; criterion: its best criterion.
using FStatisticsEntry = std::function<void(int32_t points, double criterion, FStatResults& results)>;

// The installed F-statistics; while it is empty the fit reports no limits.
FStatisticsEntry& TheFStatistics();

}  // namespace brunvel
