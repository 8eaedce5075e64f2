// The residuals image without widgets: the built-in and custom colour maps,
// the layout of a snapshot's runs, and the rows of pixels for one run at the
// window's settings, scaled to the run's own range or to fixed limits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/values/residuals_snapshot.h"

namespace brunvel {

inline constexpr int32_t kResidualColourEntries = 65536;
inline constexpr uint32_t kResidualOutsideColour = 0x00C0C0;  // 0xBBGGRR: a grid point without data

// 0xBBGGRR of each entry, as the plot's colours are given.
using ResidualColourMap = std::vector<uint32_t>;

// Black through blue, magenta, red and yellow to white.
ResidualColourMap ResidualColourMapBuiltIn();
// Entries from "index red green blue" lines ("//" comments removed; lines
// without four numbers skipped; index taken modulo 65536, colours as their low
// 8 bits); entries not given are black.
ResidualColourMap ResidualColourMapFromLines(const std::vector<std::string>& lines);
// The same from the file; nullopt-like empty map when it cannot be opened.
ResidualColourMap ResidualColourMapRead(const std::string& path);

enum class ResidualColourMode { Grey, Colour, Custom };

// The extent of all runs: most rows of a run, smallest first and largest last
// point, smallest radius at a first point and largest at a last point.
struct ResidualLayout {
  int32_t maxRows = 0;
  int32_t minFirst = 0;
  int32_t maxLast = 0;
  double minRadius = 0.0;
  double maxRadius = 0.0;
};
ResidualLayout ResidualLayoutFind(const ResidualsSnapshot& snapshot);

struct ResidualImageRequest {
  int32_t run = 0;        // 0-based
  int32_t step = 1;       // every nth row (below 1 counts as 1)
  bool fill = false;      // stretch the rows over the height
  int32_t firstPoint = 0; // horizontal scroll position
  int32_t firstRow = 0;   // vertical scroll position
  int32_t width = 0;      // pixels
  int32_t height = 0;
  double xMin = 0.0;      // radii at the first and last pixel column
  double xMax = 0.0;
  double low = 0.0;       // a low below high is the scale; otherwise the run's own range
  double high = 0.0;
  ResidualColourMode mode = ResidualColourMode::Grey;
};

// The pixel rows from the top (each 0xBBGGRR, width entries); none for a run
// outside the snapshot or without rows.
std::vector<std::vector<uint32_t>> ResidualImageRows(const ResidualsSnapshot& snapshot,
                                                     const ResidualImageRequest& request,
                                                     const ResidualColourMap& colourMap,
                                                     const ResidualColourMap& customMap);

}  // namespace brunvel
