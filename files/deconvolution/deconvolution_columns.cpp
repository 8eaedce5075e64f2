// Deleted-point filling, the common radius grid and the resampling of the
// absorbance columns of a deconvolved scan.
#include "files/deconvolution/deconvolution_columns.h"

#include <algorithm>
#include <cstddef>

#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// Absorbance columns are made ready for solving here, in one of two ways. Columns that share their
// radii keep them, and their gaps are filled in place; the others are interpolated onto a grid
// spanning the radii that all non-empty columns cover. The grid has to be built before resampling,
// which relies on its ascending order. Points without a value hold NO_VALUE in float.
constexpr float kNoValue = static_cast<float>(NO_VALUE);

}  // namespace

std::vector<float> DeletedPointsFill(const std::vector<float>& values, const std::vector<float>& radii,
                                     const std::vector<bool>& deleted, int nPoints) {
  const size_t size = static_cast<size_t>(std::max(nPoints, 0));
  std::vector<float> out(size, kNoValue);
  const size_t n = std::min(values.size(), size);
  auto kept = [&](size_t p) { return p >= deleted.size() || !deleted[p]; };
  auto radius = [&](size_t p) { return p < radii.size() ? double{radii[p]} : 0.0; };
  bool anyKept = false;
  for (size_t p = 0; p < n && !anyKept; ++p) anyKept = kept(p);
  if (!anyKept) return out;
  for (size_t p = 0; p < n; ++p) {
    if (kept(p)) {
      out[p] = values[p];
      continue;
    }
    // Neighbours are read from values, not from out, so an already filled point never feeds the
    // next one and a run of deleted points lies on one straight line.
    size_t below = p, above = p + 1;
    bool hasBelow = false, hasAbove = false;
    while (below > 0 && !hasBelow) hasBelow = kept(--below);
    while (above < n && !(hasAbove = kept(above))) ++above;
    if (hasBelow && hasAbove) {
      const double span = radius(above) - radius(below);
      // For values 1 and 3 at radii 6.0 and 6.2, a deleted point at 6.1 gives f = 0.5 and the
      // value 2. Neighbours at equal radii give the lower one's value.
      const double f = span != 0.0 ? (radius(p) - radius(below)) / span : 0.0;
      out[p] = static_cast<float>(values[below] + (double{values[above]} - values[below]) * f);
    } else {
      out[p] = hasAbove ? values[above] : values[below];
    }
  }
  return out;
}

std::vector<float> ScanGridBuild(const std::vector<std::vector<float>>& radii, int nPoints) {
  float start = 0.0f, end = 999.0f;
  for (const std::vector<float>& column : radii) {
    if (column.empty()) continue;
    start = std::max(start, column.front());
    end = std::min(end, column.back());
  }
  if (nPoints <= 1) return {end};
  const float step = (end - start) / static_cast<float>(nPoints - 1);
  std::vector<float> grid(static_cast<size_t>(nPoints));
  // Counting from start in double keeps rounding from adding up along the grid.
  for (int i = 0; i < nPoints - 1; ++i) grid[static_cast<size_t>(i)] = static_cast<float>(double{start} + double{step} * i);
  grid.back() = end;
  return grid;
}

void ColumnsResample(const std::vector<std::vector<float>>& radii, const std::vector<std::vector<float>>& values,
                     const std::vector<float>& grid, std::vector<std::vector<float>>& result) {
  result.clear();
  for (size_t c = 0; c < radii.size(); ++c) {
    const std::vector<float>& r = radii[c];
    const std::vector<float>& y = c < values.size() ? values[c] : std::vector<float>{};
    const size_t n = std::min(r.size(), y.size());
    std::vector<float>& out = result.emplace_back(grid.size(), kNoValue);
    if (n == 0) continue;
    // k never moves back, which is enough because grid and radii both ascend.
    size_t k = 1;
    for (size_t i = 0; i < grid.size(); ++i) {
      const float g = grid[i];
      if (g < r[0]) continue;
      // Stopping here keeps r[k] inside the column and above g, so the divisor below is positive.
      if (g >= r[n - 1]) break;
      while (k < n && r[k] <= g) ++k;
      const double f = (double{g} - r[k - 1]) / (double{r[k]} - r[k - 1]);
      out[i] = static_cast<float>(y[k - 1] + f * (double{y[k]} - y[k - 1]));
    }
  }
}

}  // namespace brunvel
