// What the dc/dt screen's plots show: the curve-kind switches the "O" buttons
// cycle, the right plot's y title, the automatic range's grid window and the
// grey and coloured pieces that mark the averaging range.
#pragma once

#include <string>

#include "screens/dcdt/dcdt_averaging_range.h"

namespace brunvel {

// Bit 0 and bit 1 select the two kinds of curve of a plot; a press steps
// 1, 2, 3, 1.
int PlotShowCycle(int show);

// The right plot's y title for the g-curve switch (bit 0 gHat, bit 1 g), with
// "s*·" in front on the log axis; UTF-8.
std::string GPlotYTitle(int gPlotShow, bool logAxis);

// The right plot's x title: "s*" ("s_f*" for flotation); on the log axis
// either " (log scale)" after it, when the axis counts decades, or the
// logarithm's name ("log10 " or "ln ") before it.
std::string SStarAxisTitle(bool flotation, bool logAxis, bool decadeAxis, bool base10);

// Where the ticks of a decade axis start for a range from `lo` (a decimal
// logarithm): at the largest m x 10^k (m = 1..9) not above 10^lo, as
// log10(m x 10^k), with m - 1 as the phase of the 1..9 cycle of ticks.
struct DecadeAxisStart {
  double firstTick = 0;
  int phase = 0;
};
DecadeAxisStart DecadeAxisStartOf(double lo);

// The grid indices the automatic range of the dc/dt plots looks at: the whole
// grid when `wholeGrid` is set, otherwise the s* of the radii inside the
// cell's margins (fractions of meniscus to base at either end; a negative
// base counts as 7.2 cm), with s*(r) = ln(r / refRadius) x sStarScale on a
// uniform grid from g0 with step dg of n points.
struct AutoRangeCell {
  double meniscus = 0, base = 0;
  double marginAtMeniscus = 0, marginAtBase = 0;
  double refRadius = 0, sStarScale = 0;
};
GridIndexRange DcdtAutoGridWindow(bool wholeGrid, const AutoRangeCell& cell, double g0, double dg, int n);

// A curve of n points drawn in three pieces around the averaging range
// first..last: grey before (0..first, when first > 0), coloured
// first..last plus the next point when there is one, grey after
// (last + 1..n - 1, when any). Empty pieces have last < first.
struct AveragingPieces {
  GridIndexRange greyBefore, coloured, greyAfter;
};
AveragingPieces AveragingRangePieces(int first, int last, int n);

}  // namespace brunvel
