// The bracket of one F-statistics limit: opened at the start of a direction,
// moved after every refit, which is also recorded, plotted and checked against
// the target here.
#pragma once

#include <cstdint>
#include <span>

namespace brunvel {

// Colours of the F-statistics plot (0x00BBGGRR).
inline constexpr int32_t kFStatBlack = 0x000000;
inline constexpr int32_t kFStatGrey = 0xC0C0C0;
inline constexpr int32_t kFStatRed = 0x0000FF;
inline constexpr int32_t kFStatGreen = 0x00FF00;
inline constexpr int32_t kFStatBlue = 0xFF0000;

// Opens the bracket of the current direction at the held parameter's best
// value, whose F ratio is f0: the increment is the absolute setting itself,
// or the relative one times |best| (1 for a best value of 0); the far limit
// lies one increment out.
void FStatBracketOpen(double f0);

// The plot of the points so far: curve with the target point appended (x and
// y need room for count + 1 values), axes, point 0 black, lower-direction
// points red, upper green, the newest blue, and the target line.
void FSTAT_PLOTREFRESH(int32_t lowerCount, int32_t count, std::span<double> x, std::span<double> y, double target);

// Records the latest refit (held VALUE, fLast) as a point, redraws the plot,
// fills status cells 4 to 6 and moves the bracket; searchDone is 1 when the
// refit matched the target within fTol.
void FSTAT_BRACKETUPDATE(std::span<double> x, std::span<double> y, int32_t& searchDone);

}  // namespace brunvel
