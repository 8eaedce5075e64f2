// The s* grid's largest value and the smoothing window as shown beside their settings.
#include "screens/dcdt/sstar_grid_texts.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "core/wda/wda_settings.h"

namespace brunvel {

std::string MaxSStarText(int32_t points, double dsSvedberg) { return fmt::sprintf("%g", points * dsSvedberg); }

double SmoothingPercentBounded(double percent) { return std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0); }

int32_t SmoothingWindow(double percent, bool wide, int32_t dcdtGridPoints) {
  const int32_t grid = wide ? WDA_ANALYSIS::kGridCapacity : dcdtGridPoints;
  const auto n = static_cast<int32_t>(SmoothingPercentBounded(percent) / 100 * grid + 0.5);
  return wide ? n / 2 * 2 + 1 : n;
}

}  // namespace brunvel
