// The read-only boxes beside the s* grid spacing and the smoothing percent,
// as the dc/dt screen and the dc/dt preference page show them.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The largest s* of a grid of `points` points spaced by dsSvedberg: "%g" of
// their product, in svedbergs.
std::string MaxSStarText(int32_t points, double dsSvedberg);

// A smoothing percent as the analysis takes it: inside 0-100 (a percent that
// is no number is 0), whatever was typed or read.
double SmoothingPercentBounded(double percent);

// The smoothing window of `percent` % (bounded as above) of the s* grid: n = the integer part of
// percent / 100 x points + 0.5 grid points (scan pairs' values in dc/dt); a
// WDA window is odd, n / 2 x 2 + 1, with points the WDA grid's capacity.
int32_t SmoothingWindow(double percent, bool wide, int32_t dcdtGridPoints);

}  // namespace brunvel
