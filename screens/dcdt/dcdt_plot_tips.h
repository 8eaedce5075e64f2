// The cursor read-outs of the dc/dt screen's plot tips.
#pragma once

#include <string>

namespace brunvel {

// Left plot: s* in Svedberg and dc/dt at the cursor.
std::string LeftPlotTipText(double sSvedberg, double dcdt);

// Right plot at cursor (x, y) in plot units. Log axis: x is log10 or ln of s*
// in Svedberg ("-" before s* for flotation) and y is s*·g(s*); linear axis:
// x is s* in Svedberg and y is g(s*) per Svedberg. A non-zero scan number
// (from the plot's hit grid) adds "\nScan n". UTF-8.
std::string RightPlotTipText(bool logAxis, bool base10, bool flotation, double x, double y, int scan);

}  // namespace brunvel
