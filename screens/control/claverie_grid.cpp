// Grid regions of the Claverie page and the kinetic method radios.
#include "screens/control/claverie_grid.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <string_view>

#include "core/data/values/core_capacities.h"
#include "core/data/text/number_text.h"

namespace brunvel {

namespace {

// Edits the regions of a grid, each a fraction of the cell with a relative density, and shares a
// total number of points among them. Region 0 gives or takes whatever another region's fraction
// changes by, so the sum holds. GridCompact drops unusable regions and makes sure that one density
// is 1, the reference for the point counts. The remaining functions translate method codes to
// radio positions and back for two rows of radios.
constexpr size_t kBoxCapacity = 19;

// An empty density box is stored as -1 and counts as 1 in the point counts.
int32_t DensityOf(int32_t density) { return density == -1 ? 1 : density; }

}  // namespace

GridEdit GridFractionEdit(ClaverieGrid& grid, int region, const std::string& text) {
  const std::optional<double> value = ParseDoubleC(std::string_view(text).substr(0, kBoxCapacity));
  if (!value || *value < 0.0 || *value > 1.0) return GridEdit::kRefused;  // a fraction of the cell
  // Editing beyond the last region adds the ones between with fraction 0 and no density, which
  // leaves the sum as it was. The region must lie within the arrays.
  if (region >= grid.nSpacings) {
    for (int k = std::max(grid.nSpacings, 0); k <= region; ++k) {
      grid.fractDist[static_cast<size_t>(k)] = 0.0;
      grid.gridDens[static_cast<size_t>(k)] = -1;
    }
    grid.nSpacings = region + 1;
  }
  double& edited = grid.fractDist[static_cast<size_t>(region)];
  const double change = *value - edited;
  if (change == 0.0) return GridEdit::kUnchanged;
  // A region can grow only by what region 0 still has: with 0.3 in region 0, raising region 1 from
  // 0.2 to 0.6 stops at 0.5. A decrease goes back to region 0 in full.
  const double moved = std::min(grid.fractDist[0], change);
  edited += moved;
  grid.fractDist[0] -= moved;
  return GridEdit::kChanged;
}

GridEdit GridDensityEdit(ClaverieGrid& grid, int region, const std::string& text) {
  int32_t density = -1;
  if (!text.empty()) {
    const std::optional<long long> value = ParseIntegerC(text);
    // The range is checked before the value is narrowed to 32 bits. Zero and negative densities
    // are accepted here; GridCompact drops such regions.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return GridEdit::kRefused;
    density = static_cast<int32_t>(*value);
  }
  int32_t& stored = grid.gridDens[static_cast<size_t>(region)];
  if (stored == density) return GridEdit::kUnchanged;
  stored = density;
  return GridEdit::kChanged;
}

// Points follow fraction times density. For 100 points, fractions 0.5 and 0.5 and densities 1 and
// 3, the sum is 2, region 0 gets 25 and the last region 100 - 25 - 1 = 74.
std::array<std::optional<int32_t>, kGridRegions> GridPointsUpdate(const ClaverieGrid& grid, int32_t totalPoints) {
  std::array<std::optional<int32_t>, kGridRegions> shown{};
  const int n = std::clamp(grid.nSpacings, 0, kGridRegions);
  if (n == 0) return shown;
  double sum = 0.0;
  int b = 0;
  for (int j = 0; j < n; ++j) {
    sum += DensityOf(grid.gridDens[static_cast<size_t>(j)]) * grid.fractDist[static_cast<size_t>(j)];
    // The last region of density 1 becomes the reference; region 0 serves when there is none.
    if (DensityOf(grid.gridDens[static_cast<size_t>(j)]) == 1) b = j;
  }
  const double fb = grid.fractDist[static_cast<size_t>(b)];
  // Written as negated comparisons so that NaN is caught too; both numbers are divisors below.
  if (!(sum > 0.0) || !(fb > 0.0)) return shown;
  const auto whole = [](double x) -> std::optional<double> {
    // Anything beyond 32 bits is refused, which keeps the final cast defined.
    if (!std::isfinite(x) || std::fabs(x) > 2147483647.0) return std::nullopt;
    return std::trunc(x);
  };
  std::array<std::optional<double>, kGridRegions> points{};
  points[static_cast<size_t>(b)] = whole(totalPoints * fb / sum);
  if (!points[static_cast<size_t>(b)]) return shown;
  const double pb = *points[static_cast<size_t>(b)];
  double others = 0.0;
  for (int j = 0; j < n - 1; ++j) {
    points[static_cast<size_t>(j)] = whole(grid.fractDist[static_cast<size_t>(j)] / fb * pb *
                                           DensityOf(grid.gridDens[static_cast<size_t>(j)]));
    if (!points[static_cast<size_t>(j)]) return shown;
    others += *points[static_cast<size_t>(j)];
  }
  // The last region takes the remainder, and with it what truncation cut from the others. This
  // replaces its earlier count if it is the reference.
  points[static_cast<size_t>(n - 1)] = whole(totalPoints - others - 1);
  // A negative remainder is left empty instead of shown.
  for (int j = 0; j < n; ++j)
    if (points[static_cast<size_t>(j)] && *points[static_cast<size_t>(j)] >= 0)
      shown[static_cast<size_t>(j)] = static_cast<int32_t>(*points[static_cast<size_t>(j)]);
  return shown;
}

std::optional<std::string> GridCompact(ClaverieGrid& grid) {
  ClaverieGrid kept;
  kept.nSpacings = 0;
  kept.fractDist.fill(NO_VALUE);
  kept.gridDens.fill(-1);
  const int n = std::clamp(grid.nSpacings, 0, kGridRegions);
  // Regions keep their order. One without a set density goes as well, although the point counts
  // treat it as 1.
  for (int j = 0; j < n; ++j)
    if (grid.fractDist[static_cast<size_t>(j)] > 0.0 && grid.gridDens[static_cast<size_t>(j)] > 0) {
      kept.fractDist[static_cast<size_t>(kept.nSpacings)] = grid.fractDist[static_cast<size_t>(j)];
      kept.gridDens[static_cast<size_t>(kept.nSpacings)] = grid.gridDens[static_cast<size_t>(j)];
      ++kept.nSpacings;
    }
  std::optional<std::string> message;
  if (kept.nSpacings == 0) {
    kept.nSpacings = 1;
    kept.fractDist[0] = 1.0;
    kept.gridDens[0] = 1;
    message = "You need at least one grid spacing\n\nRestoring default of a single, uniform grid";
  } else if (std::none_of(kept.gridDens.begin(), kept.gridDens.begin() + kept.nSpacings,
                          [](int32_t d) { return d == 1; })) {
    kept.gridDens[0] = 1;
    message = "One of the densities must be 1; others are relative to that\n\nMaking region 1 density = 1";
  }
  // The compacted grid is stored in every case; a message comes back only when a default had to be
  // put in.
  grid = kept;
  return message;
}

// Codes 4 and 3 sit in swapped order: position 2 is code 4 and position 3 is code 3.
int32_t AnalyticRowIndex(int32_t code) {
  switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 3: return 3;
    default: return -1;
  }
}

int32_t AnalyticRowCode(int32_t index) {
  constexpr int32_t codes[] = {1, 2, 4, 3};
  return index >= 0 && index < 4 ? codes[index] : 0;
}

// Code 1 has no radio in this row and gives -1, so an unknown code needs its own answer, -2.
int32_t NoAnalyticRowIndex(int32_t code) {
  switch (code) {
    case 2: return 0;
    case 4: return 1;
    case 3: return 2;
    case 1: return -1;
    default: return -2;
  }
}

// The shift by one lets -1 return code 1, the reverse of NoAnalyticRowIndex; -2 gives 0.
int32_t NoAnalyticRowCode(int32_t index) {
  constexpr int32_t codes[] = {1, 2, 4, 3};
  return index >= -1 && index < 3 ? codes[index + 1] : 0;
}

}  // namespace brunvel
