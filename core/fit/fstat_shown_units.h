// The held parameter of an F-statistics search in the units the fit screen's
// parameter list and the report show it in (s in S rather than seconds): the
// plot, its status line and the progress list read these, while the search
// and its log keep the parameter table's own values.
#pragma once

#include <span>
#include <vector>

namespace brunvel {

// The held parameter's value as shown, the other parameters at their best.
double FStatHeldShown(double value);

// Offsets of the held parameter from its best value, as shown.
std::vector<double> FStatOffsetsShown(std::span<const double> offsets);

}  // namespace brunvel
