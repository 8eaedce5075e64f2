// The preprocessor's plot limits: the ranges of the plot in use, the text its
// four limit boxes show them in, and when a limit in a box is the user's own.
#pragma once

#include <string>

namespace brunvel {

struct PlotRanges {
  float xMin = 1e10f, xMax = -1e10f, yMin = 1e10f, yMax = -1e10f;
};

// A limit as its box shows it: six significant digits.
std::string PlotLimitText(float value);

// True when a limit taken from a box differs from the one in use by more than
// 30 units in the last place and by more than the box's six digits can show:
// a limit shown and read back untouched is no change of the plot's scale,
// whatever its seventh digit was.
bool PlotLimitsDiffer(const PlotRanges& edited, const PlotRanges& inUse);

}  // namespace brunvel
