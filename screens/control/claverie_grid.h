// The Claverie page's grid regions without widgets: editing a region's
// fraction or density, the points each region gets, and the compaction with
// its messages when the page is left.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/data/values/core_capacities.h"

namespace brunvel {

struct ClaverieGrid {
  int32_t nSpacings = 1;                          // regions in use
  std::array<double, kGridRegions> fractDist{};   // of the meniscus-to-base distance; NO_VALUE unused
  std::array<int32_t, kGridRegions> gridDens{};   // relative density; -1 unused or empty
};

enum class GridEdit { kRefused, kUnchanged, kChanged };

// A fraction typed into region 1 or 2 (0-based; region 0 holds the rest).
// Refused: a text that is not wholly a finite number, or a value above 1.
// A region not yet in use brings the regions before it into use (fraction 0,
// density -1). The change is taken from region 0, which never goes below 0.
GridEdit GridFractionEdit(ClaverieGrid& grid, int region, const std::string& text);

// A density typed into a region: empty is -1; refused when not wholly an integer.
GridEdit GridDensityEdit(ClaverieGrid& grid, int region, const std::string& text);

// The points of each region in use out of totalPoints; nothing for a region
// not in use, a negative count, or when the densities' weighted sum or the
// fraction of the last density-1 region is not above 0.
std::array<std::optional<int32_t>, kGridRegions> GridPointsUpdate(const ClaverieGrid& grid, int32_t totalPoints);

// Leaving the page: regions with fraction and density above 0 are kept in
// order; none kept gives one uniform region, no density 1 makes region 0's
// density 1. Returns the message to show, if any.
std::optional<std::string> GridCompact(ClaverieGrid& grid);

// The kinetic-integration page's method radios: a row for models with an
// analytic solution (codes 1, 2, 4, 3) and one for models without (2, 4, 3).
int32_t AnalyticRowIndex(int32_t code);
int32_t AnalyticRowCode(int32_t index);
int32_t NoAnalyticRowIndex(int32_t code);
int32_t NoAnalyticRowCode(int32_t index);

}  // namespace brunvel
