// Trapezoid areas under the dc/dt and WDA distributions between peak limits.
#include "core/dcdt/peak_area.h"

#include <algorithm>

#include "core/data/numerics/physical_constants.h"
#include "core/dcdt/dcdt_arrays.h"

namespace {

// ln 10 as the peak window has always converted base-10 limits: the single
// precision value.
constexpr double kLn10Single = 2.3025851249694824;

// Trapezoid sum of y over x from the first x >= low to the last x <= high.
template <typename X, typename Y>
double TrapezoidBetween(int64_t n, const X& x, const Y& y, double low, double high) {
  int64_t a = 0, b = 0;
  for (int64_t i = 1; i <= n && a == 0; ++i)
    if (x(i) >= low) a = i;
  for (int64_t i = n; i >= 1 && b == 0; --i)
    if (x(i) <= high) b = i;
  if (a == 0 || b == 0 || b < a) return 0.0;
  double area = 0.0;
  for (int64_t i = a + 1; i <= b; ++i) area += (x(i) - x(i - 1)) * (y(i - 1) + y(i));
  return 0.5 * area;
}

}  // namespace

double DCDT_PEAKAREA(const int32_t& isWDA, const int32_t& iWL, const int32_t& slot, const double& from,
                     const double& to, const int32_t& log10) {
  using namespace DCDT;
  if (iWL < 0) return 0.0;
  if (isWDA != 0) {
    const double low = log10 != 0 ? (from - 13.0) * kLn10Single : from - brunvel::kLnSvedbergsPerSecond;
    const double high = log10 != 0 ? (to - 13.0) * kLn10Single : to - brunvel::kLnSvedbergsPerSecond;
    if (!sStarLogGrid.allocated() || !sStarGrid_x_gHatGridAvg.allocated() ||
        iWL + 1 > sStarGrid_x_gHatGridAvg.extent(2))
      return 0.0;
    const int64_t n = std::min(sStarLogGrid.size(), sStarGrid_x_gHatGridAvg.extent(1));
    return TrapezoidBetween(
        n, [](int64_t i) { return sStarLogGrid(i); }, [&](int64_t i) { return sStarGrid_x_gHatGridAvg(i, iWL + 1); },
        low, high);
  }
  if (slot < 0 || !sStarDcdtGrid.allocated() || !gHat.allocated() || slot + 1 > gHat.extent(2) ||
      iWL + 1 > gHat.extent(3))
    return 0.0;
  const int64_t n = std::min(sStarDcdtGrid.size(), gHat.extent(1));
  return TrapezoidBetween(
      n, [](int64_t i) { return sStarDcdtGrid(i); }, [&](int64_t i) { return gHat(i, slot + 1, iWL + 1); }, from, to);
}
