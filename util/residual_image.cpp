// The residuals image without widgets.
#include "util/residual_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "core/data/numerics/grid_interpolation.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/values/core_capacities.h"
#include "util/line_file.h"

namespace brunvel {

namespace {

// Turns the scans of one run into rows of packed colour pixels and supplies the colour tables for
// that. ResidualImageRows picks the rows in view, has RowOnGrid interpolate each onto one shared
// grid of radii, settles a single value scale for all of them and then maps each value to a grey
// level or a table entry. NO_VALUE marks grid points without data from the interpolation through
// to the colouring, so it has to be kept out of the scale. The tables are made or read separately
// and passed in; nothing is kept between calls.
uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

uint32_t Truncated(double value) { return static_cast<uint32_t>(std::clamp(std::trunc(value), 0.0, 255.0)); }

int32_t RoundedHalfAway(double value) { return static_cast<int32_t>(std::lround(value)); }

// The residuals of one row interpolated onto the grid; NO_VALUE outside its radii.
std::vector<double> RowOnGrid(const ResidualScan& scan, int32_t firstPoint, const std::vector<double>& grid) {
  const int32_t from = std::max(firstPoint, scan.first);
  // Counted from the later of scroll position and first point. A scroll position beyond the scan's
  // last point makes n zero or negative, and the row stays NO_VALUE throughout.
  const int32_t n = scan.last() - from + 1;
  std::vector<double> values(grid.size(), NO_VALUE);
  if (n < 1 || grid.empty()) return values;
  std::vector<double> weights(static_cast<size_t>(n), 1.0);
  std::vector<double> weightsOut(grid.size());
  const int32_t m = static_cast<int32_t>(grid.size());
  const double fill = NO_VALUE;
  INTERPPAIR_R8(n, scan.radii.data() + from, scan.residuals.data() + from, weights.data(), m, grid.data(),
                values.data(), weightsOut.data(), fill);
  return values;
}

}  // namespace

ResidualColourMap ResidualColourMapBuiltIn() {
  ResidualColourMap map(kResidualColourEntries);
  for (int32_t k = 0; k < kResidualColourEntries; ++k) {
    const double i = k;
    // Red climbs between entries 12800 and 25600, green between 38400 and 51200, and both then
    // stay at 255. Entry 19200 gives red 127 (127.5 truncated), green 0 and blue 255.
    const uint32_t red = i < 12800 ? 0 : i <= 25600 ? Truncated(255 * (i - 12800) / 12800) : 255;
    const uint32_t green = i < 38400 ? 0 : i <= 51200 ? Truncated(255 * (i - 38400) / 12800) : 255;
    // Blue climbs, holds, falls, rests at 0 and climbs again. The last stretch is divided by
    // 14335, which is 65535 - 51200, so that the final entry reaches exactly 255 and is white.
    uint32_t blue = 0;
    if (i < 12800)
      blue = Truncated(255 * i / 12800);
    else if (i < 25600)
      blue = 255;
    else if (i < 38400)
      blue = Truncated(255 * (1 - (i - 25600) / 12800));
    else if (i < 51200)
      blue = 0;
    else
      blue = Truncated(255 * (i - 51200) / 14335);
    map[static_cast<size_t>(k)] = Rgb(red, green, blue);
  }
  return map;
}

ResidualColourMap ResidualColourMapFromLines(const std::vector<std::string>& lines) {
  ResidualColourMap map(kResidualColourEntries, 0);
  for (const std::string& line : lines) {
    // Without a "//", find gives npos and substr keeps the whole line.
    const std::string text = line.substr(0, line.find("//"));
    long index = 0;
    long red = 0;
    long green = 0;
    long blue = 0;
    if (std::sscanf(text.c_str(), "%ld %ld %ld %ld", &index, &red, &green, &blue) != 4) continue;
    // The mask keeps the index inside the map: 65536 becomes 0 and -1 becomes 65535. When an index
    // occurs twice, the later line wins.
    map[static_cast<size_t>(static_cast<uint64_t>(index) & 0xFFFF)] =
        Rgb(static_cast<uint32_t>(red) & 0xFF, static_cast<uint32_t>(green) & 0xFF, static_cast<uint32_t>(blue) & 0xFF);
  }
  return map;
}

ResidualColourMap ResidualColourMapRead(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(RegularFileStream(path, "rb"), std::fclose);
  if (!file) return {};
  std::vector<std::string> lines;
  char buffer[41];
  while (FileLineReadUncommented(file.get(), buffer, sizeof buffer) == 0) lines.emplace_back(buffer);
  return ResidualColourMapFromLines(lines);
}

ResidualLayout ResidualLayoutFind(const ResidualsSnapshot& snapshot) {
  ResidualLayout layout;
  // The limits start at the far ends so that the first scan with points replaces them. The largest
  // radius starts at lowest(), since min() of a double is a tiny positive number.
  layout.minFirst = std::numeric_limits<int32_t>::max();
  layout.minRadius = std::numeric_limits<double>::max();
  layout.maxRadius = std::numeric_limits<double>::lowest();
  bool any = false;
  for (const std::vector<ResidualScan>& run : snapshot.runs) {
    // Taken before scans without points are passed over, so these still count as rows.
    layout.maxRows = std::max(layout.maxRows, static_cast<int32_t>(run.size()));
    for (const ResidualScan& scan : run) {
      if (scan.first > scan.last()) continue;
      any = true;
      layout.minFirst = std::min(layout.minFirst, scan.first);
      layout.maxLast = std::max(layout.maxLast, scan.last());
      layout.minRadius = std::min(layout.minRadius, scan.radii[static_cast<size_t>(scan.first)]);
      layout.maxRadius = std::max(layout.maxRadius, scan.radii.back());
    }
  }
  // Without a single point the search limits would be returned as if they were real extents.
  if (!any) {
    layout.minFirst = 0;
    layout.minRadius = 0.0;
    layout.maxRadius = 0.0;
  }
  return layout;
}

std::vector<std::vector<uint32_t>> ResidualImageRows(const ResidualsSnapshot& snapshot,
                                                     const ResidualImageRequest& request,
                                                     const ResidualColourMap& colourMap,
                                                     const ResidualColourMap& customMap) {
  std::vector<std::vector<uint32_t>> rows;
  if (request.run < 0 || request.run >= static_cast<int32_t>(snapshot.runs.size()) || request.width < 1 ||
      request.height < 1)
    return rows;
  const std::vector<ResidualScan>& run = snapshot.runs[static_cast<size_t>(request.run)];
  // The loop over j would not advance with a step of 0.
  const int32_t step = std::max(request.step, 1);
  const int32_t m = std::max(request.firstRow, 0);
  // v is the row just past the last one: firstRow 10 and height 100 in a run of 60 rows give 60.
  // The span is counted in scans before step thins them, so a step of 2 draws half as many rows.
  const int32_t v = std::min(m + request.height, static_cast<int32_t>(run.size()));
  if (v <= m) return rows;

  std::vector<double> grid(static_cast<size_t>(request.width));
  // The end columns take xMin and xMax unchanged, free of rounding. Testing k == 0 first also
  // keeps a width of 1 away from the division by width - 1.
  for (int32_t k = 0; k < request.width; ++k)
    grid[static_cast<size_t>(k)] =
        k == 0 ? request.xMin
        : k == request.width - 1
            ? request.xMax
            : request.xMin + (request.xMax - request.xMin) * k / static_cast<double>(request.width - 1);

  std::vector<std::vector<double>> values;
  for (int32_t j = m; j < v; j += step) values.push_back(RowOnGrid(run[static_cast<size_t>(j)], request.firstPoint, grid));

  double a = request.low;
  double b = request.high;
  // Written as a negation so that equal, reversed and NaN limits all lead to the range of the
  // interpolated values in view. If no grid point has data, a stays above b, but then no value
  // reaches the scaling.
  if (!(a < b)) {
    a = 1e30;
    b = -1e30;
    for (const std::vector<double>& row : values) {
      for (const double value : row) {
        if (value == NO_VALUE) continue;
        a = std::min(a, value);
        b = std::max(b, value);
      }
    }
  }
  // When all values are equal w is 0; the test value <= a then catches them before the division.
  const double w = b - a;
  const ResidualColourMap& map = request.mode == ResidualColourMode::Custom ? customMap : colourMap;
  // Whole repeats only: 300 pixels for 40 scans give 7 per row, so 280 pixel rows at step 1. The
  // result can therefore be shorter than height.
  const int32_t repeats = request.fill ? std::max(request.height / (v - m), 1) : 1;
  for (const std::vector<double>& row : values) {
    std::vector<uint32_t> colours(row.size());
    for (size_t k = 0; k < row.size(); ++k) {
      const double value = row[k];
      if (value == NO_VALUE) {
        colours[k] = kResidualOutsideColour;
      } else if (request.mode == ResidualColourMode::Grey) {
        // With limits -1 and 1, a value of 0 gives 127.5, rounded to level 128; values beyond the
        // limits take the end levels.
        const uint32_t level = value <= a ? 0 : value >= b ? 255 : static_cast<uint32_t>(RoundedHalfAway((value - a) / w * 255));
        colours[k] = Rgb(level, level, level);
      } else {
        const int32_t index = value <= a ? 0 : value >= b ? 65535 : RoundedHalfAway((value - a) / w * 65535);
        // An empty map, as an unopened file gives, fails the size test and yields black instead of
        // a read outside the vector.
        colours[k] = static_cast<size_t>(index) < map.size() ? map[static_cast<size_t>(index)] : 0;
      }
    }
    for (int32_t r = 0; r < repeats && static_cast<int32_t>(rows.size()) < request.height; ++r) rows.push_back(colours);
  }
  return rows;
}

}  // namespace brunvel
