// Averaging ranges on the s* grids, the log s* axis and the time-span molar mass.
#include "screens/dcdt/dcdt_averaging_range.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "files/dcdt_report.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Carries a typed averaging range from text to grid indices. AvgRangeToGrid computes the indices
// from the uniform step, while WdaRangeToGrid converts log-axis limits back to seconds and
// searches the grid. The forward axis conversions share one helper built on the report code; the
// molar mass text stands apart from the ranges.
std::optional<double> AvgLimitOfText(const std::string& text) {
  if (text.find_first_not_of(" \t") == std::string::npos) return NO_VALUE;
  if (!NumberTextReadable(text)) return std::nullopt;
  return std::atof(text.c_str());
}

bool AvgRangeComplete(const std::array<double, 2>& range) { return range[0] != NO_VALUE && range[1] != NO_VALUE; }

GridIndexRange AvgRangeToGrid(double lo, double hi, std::span<const double> grid) {
  GridIndexRange range;
  const int n = static_cast<int>(grid.size());
  if (n < 2 || grid[1] == grid[0]) return range;
  const double step = grid[1] - grid[0];
  // With a grid from 1 in steps of 0.5, lo = 2.2 gives 2.4 and so index 2.
  range.first = std::max(static_cast<int>(std::lround((lo - grid[0]) / step)), 0);
  // A hi well below the grid leaves last negative, which makes the range empty.
  range.last = std::min(static_cast<int>(std::lround((hi - grid[0]) / step)), n - 1);
  return range;
}

namespace {

// One point through the report writers' log-axis conversion, so the plots
// and the reports place s* alike (a = 1: the sign is never changed).
double LogAxisOf(double value, bool isLn, bool base10) {
  const double y = 0;
  double x = 0, unused = 0;
  KeyedValuesGet(1, 1, isLn ? 1 : 0, &value, &y, 0, base10 ? 1 : 0, &x, &unused);
  return x;
}

}  // namespace

double SStarToLogAxis(double sSeconds, bool base10) { return LogAxisOf(sSeconds, false, base10); }

double LnSStarToLogAxis(double lnSSeconds, bool base10) { return LogAxisOf(lnSSeconds, true, base10); }

double LogAxisToSStar(double x, bool base10) {
  // One Svedberg is 1e-13 s, so x = 1 in base 10 gives 1e-12 s, or 10 S.
  return std::exp(base10 ? (x - 13) * std::log(10.0) : x - kLnSvedbergsPerSecond);
}

GridIndexRange WdaRangeToGrid(double lo, double hi, bool base10, std::span<const double> gridSeconds, int filledFirst,
                              int filledLast) {
  GridIndexRange range;
  const int n = static_cast<int>(gridSeconds.size());
  filledFirst = std::clamp(filledFirst, 0, std::max(n - 1, 0));
  filledLast = std::clamp(filledLast, -1, n - 1);
  const double sLo = LogAxisToSStar(lo, base10), sHi = LogAxisToSStar(hi, base10);
  // Both searches stop at the first point inside the limit, so they rely on a grid that ascends.
  range.first = filledFirst;
  while (range.first <= filledLast && gridSeconds[static_cast<size_t>(range.first)] < sLo) ++range.first;
  range.last = filledLast;
  while (range.last > range.first && gridSeconds[static_cast<size_t>(range.last)] > sHi) --range.last;
  // Limits falling between two neighbouring points leave one index, say 5..5, which becomes 5..6.
  // At the filled end, 9..9 becomes 8..9 through the next step.
  if (range.Count() < 2 && range.last < filledLast) ++range.last;
  if (range.Count() < 2 && range.first > filledFirst) --range.first;
  return range;
}

std::string MaxMolarMassText(float w1, float w2, int32_t rpm) {
  // Written as a negation so that a NaN span also gives the empty text.
  if (!(w2 > w1) || rpm == 0) return "";
  const float kRpm = static_cast<float>(rpm) * 0.001f;
  // For w1 = 1, w2 = 2 and 50000 rpm the root is 225 / 50 = 4.5, and its square 20.25 shows as 20.
  const float root = (w2 + w1) * 75.0f / ((w2 - w1) * kRpm);
  return std::to_string(std::lround(static_cast<double>(root) * root));
}

}  // namespace brunvel
