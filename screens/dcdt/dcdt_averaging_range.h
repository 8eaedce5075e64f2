// The averaging range of the dc/dt screen as s* grid indices, the log s* axis
// of its plots, and the molar mass a scan span accommodates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace brunvel {

// Grid indices, 0-based, first..last inclusive.
struct GridIndexRange {
  int first = 0;
  int last = -1;
  int Count() const { return last - first + 1; }
};

// A limit typed in a range box (plot units): its number, or NO_VALUE (no
// limit) for a box left empty or blank, in either mode; nothing for a text
// that is not one number (blanks around it aside).
std::optional<double> AvgLimitOfText(const std::string& text);
// Whether both limits are set: only then is there a range to average over.
bool AvgRangeComplete(const std::array<double, 2>& range);

// dc/dt mode: the range lo..hi (seconds) on a uniform grid, from its first
// step: round((x - g0) / (g1 - g0)), clamped to the grid.
GridIndexRange AvgRangeToGrid(double lo, double hi, std::span<const double> grid);

// The log s* axis of the plots: log10 or ln of s* in Svedberg. A non-positive
// s* is 0 on the axis.
double SStarToLogAxis(double sSeconds, bool base10);
double LnSStarToLogAxis(double lnSSeconds, bool base10);
// The s* in seconds of a log-axis value.
double LogAxisToSStar(double x, bool base10);

// WDA mode: the range lo..hi (log-axis units) on the WDA grid (seconds),
// searched inside the filled indices filledFirst..filledLast. A range of
// fewer than two points widens upwards, inside the filled indices, then
// downwards; the result may still hold fewer than two points.
GridIndexRange WdaRangeToGrid(double lo, double hi, bool base10, std::span<const double> gridSeconds, int filledFirst,
                              int filledLast);

// The largest molar mass (kg/mol) the span of omega^2 t from w1 to w2 at rpm
// accommodates, as the screen shows it; empty when w2 <= w1 or rpm is 0.
std::string MaxMolarMassText(float w1, float w2, int32_t rpm);

}  // namespace brunvel
