// Radial grid arithmetic, validity and averaging windows of the WDA radial points.
#include "screens/dcdt/wda_radial_points.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace brunvel {

// Does the arithmetic that turns a radial grid into the WDA's points, using only its arguments.
// RadialGridCount sets the number of points for both RadialPointsOf and RadialChoicesCarry.
// Validation and windowing then work on the resulting radii.
int RadialGridCount(const RadialGrid& grid) {
  if (grid.increment == 0 || !(grid.last > grid.first)) return 0;
  return static_cast<int>(std::lround((grid.last - grid.first) / grid.increment)) + 1;
}

RadialPointList RadialPointsOf(const RadialGrid& grid) {
  RadialPointList list;
  const int n = RadialGridCount(grid);
  list.overLimit = n > kWdaMaxRadialPoints;
  // Each radius is computed from the first one, so rounding errors do not add up along the grid.
  for (int k = 0; k < std::min(n, kWdaMaxRadialPoints); ++k) list.radii.push_back(grid.first + k * grid.increment);
  return list;
}

RadialPointValidity RadialPointsValidate(std::span<const double> menisci, std::span<const double> bases,
                                         std::span<const double> radii, double marginMeniscus, double marginBase,
                                         double defaultBase) {
  // Marks that no group has supplied a usable base yet.
  constexpr double kNoBase = 999.9;
  RadialPointValidity result;
  double largestMeniscus = 0, smallestBase = kNoBase;
  for (size_t i = 0; i < menisci.size(); ++i) {
    // A negative meniscus means the group has none; the search stops there and coreRadii stays
    // empty.
    if (menisci[i] < 0) {
      result.count = -1;
      result.groupWithoutMeniscus = static_cast<int>(i);
      return result;
    }
    // A missing base becomes 0, which can never lie above a meniscus, so the test below ignores
    // it.
    const double base = i < bases.size() ? bases[i] : 0;
    if (menisci[i] < base && smallestBase > base) smallestBase = base;
    largestMeniscus = std::max(largestMeniscus, menisci[i]);
  }
  const double base = smallestBase == kNoBase ? defaultBase : smallestBase;
  for (const double h : radii) {
    // With menisci 5.9 and 6.0, bases 7.2 and 7.1 and margins 0.05 and 0.1, the limits are 6.05
    // and 7.0, so 6.1 is kept and 7.05 becomes -1.
    const bool valid = marginMeniscus + largestMeniscus <= h && h <= base - marginBase;
    // Invalid points keep their place, so indices still match radii.
    result.coreRadii.push_back(valid ? h : -1.0);
    if (valid) ++result.count;
  }
  return result;
}

// The search takes the first match, so rGrid must ascend. For radius 6.005 in 6.00, 6.01, 6.02,
// 6.03 with avgMinus 2 and avgPlus 1, i is 1 and the window is 0 to 2, width 3, dataRadius 6.01.
CAvgWindow CAvgWindowAt(double radius, std::span<const double> rGrid, int avgMinus, int avgPlus,
                        const CAvgWindow& previous) {
  const int n = static_cast<int>(rGrid.size());
  for (int i = 0; i < n; ++i) {
    if (radius <= rGrid[static_cast<size_t>(i)]) {
      CAvgWindow window;
      window.last = std::min(i + avgPlus, n - 1);
      window.first = std::max(i - avgMinus, 0);
      // Counted after clipping, so a mean near the grid's end divides by the points really summed.
      window.width = window.last - window.first + 1;
      window.dataRadius = rGrid[static_cast<size_t>(i)];
      return window;
    }
  }
  return previous;
}

RadialChoices RadialChoicesCarry(const RadialGrid& oldGrid, const RadialChoices& oldChoices,
                                 const RadialGrid& newGrid) {
  // Whole units of 0.0001 cm make radii comparable although the two grids compute them with
  // different rounding errors.
  const auto key = [](double r) { return std::llround(r * 10000.0); };
  std::set<long long> computed, plotted;
  const int oldCount = RadialGridCount(oldGrid);
  for (int m = 0; m < oldCount; ++m) {
    const long long k = key(oldGrid.first + oldGrid.increment * m);
    // Points beyond the end of a shorter choice list count as not chosen.
    if (static_cast<size_t>(m) < oldChoices.compute.size() && oldChoices.compute[static_cast<size_t>(m)])
      computed.insert(k);
    if (static_cast<size_t>(m) < oldChoices.plot.size() && oldChoices.plot[static_cast<size_t>(m)]) plotted.insert(k);
  }
  RadialChoices result;
  const int newCount = std::min(RadialGridCount(newGrid), kWdaMaxRadialPoints);
  for (int i = 0; i < newCount; ++i) {
    const long long k = key(newGrid.first + newGrid.increment * i);
    result.compute.push_back(computed.contains(k));
    result.plot.push_back(plotted.contains(k));
  }
  return result;
}

}  // namespace brunvel
