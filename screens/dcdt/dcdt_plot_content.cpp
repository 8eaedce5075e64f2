// What the dc/dt screen's plots show: curve switches, titles, the automatic
// range's grid window and the averaging-range pieces.
#include "screens/dcdt/dcdt_plot_content.h"

#include <algorithm>
#include <cmath>

namespace brunvel {

int PlotShowCycle(int show) { return show % 3 + 1; }

std::string GPlotYTitle(int gPlotShow, bool logAxis) {
  std::string title;
  switch (gPlotShow) {
    case 1: title = "ĝ(s*)"; break;
    case 2: title = "g(s*)"; break;
    case 3: title = "ĝ, g(s*)"; break;
    default: title = "???"; break;
  }
  return logAxis ? "s*·" + title : title;
}

std::string SStarAxisTitle(bool flotation, bool logAxis, bool decadeAxis, bool base10) {
  const std::string s = flotation ? "s_f*" : "s*";
  if (!logAxis) return s;
  if (decadeAxis) return s + " (log scale)";
  return (base10 ? "log10 " : "ln ") + s;
}

DecadeAxisStart DecadeAxisStartOf(double lo) {
  if (!std::isfinite(lo)) return {lo, 0};
  const double k = std::floor(lo);
  // A range that starts on a whole multiple keeps it as its first tick,
  // although 10^(lo - k) may come out a rounding step below it.
  const int m = std::clamp(static_cast<int>(std::pow(10.0, lo - k) * (1 + 1e-12)), 1, 9);
  return {std::log10(static_cast<double>(m)) + k, m - 1};
}

GridIndexRange DcdtAutoGridWindow(bool wholeGrid, const AutoRangeCell& cell, double g0, double dg, int n) {
  if (wholeGrid || n <= 0 || !(dg != 0) || !(cell.refRadius > 0)) return {0, n - 1};
  const double m = cell.meniscus, b = cell.base < 0 ? 7.2 : cell.base;
  const double rLo = m + (b - m) * cell.marginAtMeniscus, rHi = b - (b - m) * cell.marginAtBase;
  const auto index = [&](double r) {
    const double s = std::log(r / cell.refRadius) * cell.sStarScale;
    return std::round((s - g0) / dg);  // std::round rounds half away from zero
  };
  const double lo = index(rLo), hi = index(rHi);
  const double last = static_cast<double>(n - 1);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, n - 1};
  return {static_cast<int>(std::clamp(lo, 0.0, last)), static_cast<int>(std::min(std::max(hi, 0.0), last))};
}

AveragingPieces AveragingRangePieces(int first, int last, int n) {
  AveragingPieces pieces;
  if (n <= 0) return pieces;
  first = std::clamp(first, 0, n - 1);
  last = std::clamp(last, first, n - 1);
  if (first > 0) pieces.greyBefore = {0, first};
  pieces.coloured = {first, last < n - 1 ? last + 1 : last};
  if (last < n - 1) pieces.greyAfter = {last + 1, n - 1};
  return pieces;
}

}  // namespace brunvel
