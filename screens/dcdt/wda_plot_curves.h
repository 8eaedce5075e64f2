// The curves of the WDA plot: per plotted radial point the s* gHat and s* g
// curves piece by piece per rotor speed (interpolated onto the log s* grid or
// per scan), and their averages over the radii with their errors.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config/plot_options.h"

namespace brunvel {

class DcdtScreen;

// One curve; hitIdBase labels its points in the hit grid (HitLabel); table:
// a radial-point piece the plot table lists.
struct WdaPlotCurve {
  std::vector<double> x, y, yError;
  uint32_t colour = 0;
  int marker = 0;
  int hitIdBase = 0;
  bool table = false;
  // An average over the radii (of gHat or of g) and its grid indices.
  bool average = false, gHat = false;
  int gridFirst = 0, gridLast = 0;
};

struct WdaPlotCurves {
  std::vector<WdaPlotCurve> curves;
  PlotRange range;  // of every curve's points
  // The first average of gHat drawn (the curve the plot's read-out follows).
  std::vector<double> readOutX, readOutY;
};

// What the plot shows: per radial point whether it is drawn, the curve kinds
// of the g switch (bit 0 gHat, bit 1 g) and of the WDA switch (bit 0 the
// radial points, bit 1 the averages), and the colour of each rotor speed.
struct WdaPlotChoice {
  std::vector<bool> plotted;
  int gPlotShow = 3, wdaPlotShow = 3;
  std::span<const int32_t> speedColours;
};

WdaPlotCurves WdaPlotCurvesOf(const DcdtScreen& screen, const WdaPlotChoice& choice);

}  // namespace brunvel
