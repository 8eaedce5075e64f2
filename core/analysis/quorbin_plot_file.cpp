// Scaling, error-bar thinning and the lines of the Quorbin plot file.
#include "core/analysis/quorbin_plot_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace QUORBIN {

namespace {

// Builds the plot table from the caller's point arrays and writes it section by section. The
// values are first copied into rows, so scaling and the thinning of error bars touch only the
// copies. Each row holds its averages as pairs, the value at an even index and its error at the
// next odd one, and both the header and the line writer rely on that order. The file is closed at
// the end but still has to be saved under its final name.
struct PlotRow {
  float conc = 0;
  float r2half = 0;
  std::array<float, 12> values{};
};

std::string Value(float v) {
  if (!std::isfinite(v)) return std::string(9, '*');
  return brunvel::FortranWrite("(ES9.3)", v);
}

// Sections with five or three averages use the first names of this list, so the order must match
// the pairs in PlotRow.
constexpr std::array<std::string_view, 6> kNames = {"Mn", "Mw", "My1", "Mz", "My2", "Mz+1"};

std::string Header(int32_t averages) {
  std::string header = "conc\tr**2/2";
  for (int32_t k = 0; k < averages; ++k) header += "\t" + std::string(kNames[k]) + "\td" + std::string(kNames[k]);
  for (int32_t k = 0; k < averages; ++k) header += "\t1/" + std::string(kNames[k]) + "\td/" + std::string(kNames[k]);
  return header;
}

std::string Line(const PlotRow& row, int32_t averages) {
  std::string line = Value(row.conc) + "\t" + Value(row.r2half);
  for (int32_t k = 0; k < averages; ++k) {
    line += "\t" + Value(row.values[2 * k]) + "\t" + Value(2.0f * row.values[2 * k + 1]);
  }
  for (int32_t k = 0; k < averages; ++k) {
    const float m = row.values[2 * k];
    // The error of 1/m is dm/m², doubled like the others: m = 2 and dm = 0.1 give 0.05. A zero m
    // makes both values non-finite, written as asterisks.
    line += "\t" + Value(1.0f / m) + "\t" + Value(2.0f * row.values[2 * k + 1] / (m * m));
  }
  return line;
}

}  // namespace

void QUORBIN_PLOTFILEWRITE(int32_t first, int32_t last, int32_t first3, int32_t first5, int32_t last5, int32_t last3,
                           int32_t level, const PointArray& r2half, const PointArray& pointConc, float cScale,
                           float mScale, std::string_view title, const QuorbinAverageArrays& averages) {
  const int32_t start = level <= 0 ? first : level == 1 ? first5 : first3;
  const int32_t lo = std::max(1, std::min(start, first));
  // Points beyond the extent of the arrays are never read; if hi falls below lo there are no rows.
  const int32_t hi = std::min(last3, kExtent);
  std::vector<PlotRow> rows(static_cast<size_t>(std::max(0, hi - lo + 1)));
  auto row = [&](int32_t p) -> PlotRow& { return rows[static_cast<size_t>(p - lo)]; };
  for (int32_t p = lo; p <= hi; ++p) {
    PlotRow& r = row(p);
    r.conc = pointConc(p);
    r.r2half = r2half(p);
    for (size_t v = 0; v < 12; ++v) r.values[v] = (*averages[v])(p);
  }
  for (int32_t p = std::max(first, lo); p <= hi; ++p) {
    PlotRow& r = row(p);
    r.conc *= cScale;
    for (float& v : r.values) v *= mScale;
  }
  for (int32_t p = std::max(start + 1, lo); p <= hi; ++p) {
    // With start = 3 the errors of points 3, 8 and 13 stay; the rest become zero, in the
    // reciprocal columns too.
    if ((p - start) % 5 == 0) continue;
    for (size_t v = 1; v < 12; v += 2) row(p).values[v] = 0.0f;
  }

  QuorbinPlotWrite(brunvel::TrailingBlanksTrimmed(title));
  QuorbinPlotWrite(Header(level <= 0 ? 6 : level == 1 ? 5 : 3));
  auto section = [&](int32_t from, int32_t to, int32_t count) {
    // A point that lies in several sections is written once in each, with that section's number of
    // averages.
    for (int32_t p = std::max(from, lo); p <= std::min(to, hi); ++p) QuorbinPlotWrite(Line(row(p), count));
  };
  if (level <= 0) section(first, last, 6);
  if (level <= 1) section(first5, last5, 5);
  section(first3, last3, 3);
  QuorbinPlotClose();
}

}  // namespace QUORBIN
