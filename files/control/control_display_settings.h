// The fit screen's display settings as the control data hold them, and their
// values taken from a fit-screen style (the preferences').
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/data/records/fit_screen_style.h"

namespace brunvel {

// In the order the hand-over to the core copies them.
struct ControlDisplaySettings {
  int32_t maxRunsToPlot = 0;
  bool maximizeFitWindow = false;
  bool labelPlots = false;
  int32_t gridTypeX = 0, gridTypeY = 0;
  // Observed, earlier and later calculated, residuals, equilibrium concentrations, axes, ticks.
  std::array<int32_t, 7> plotColors{};
  // Description, cell number and fit statistic: each a font and a background colour.
  std::array<int32_t, 6> labelColors{};
  // Observed and residual points, each on screen and in print.
  std::array<int32_t, 4> pointSize{};
  std::array<int32_t, 2> calcCurveWidth{};
  std::string paramFmt = "%15.8E";
  // Description, cell number, fit statistic.
  std::array<int32_t, 3> labelPositions{};
};

ControlDisplaySettings ControlDisplayFromStyle(const FitScreenStyleRecord& style);

}  // namespace brunvel
