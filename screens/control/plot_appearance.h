// The plot-appearance window's decisions without widgets: which radio and
// corner button a setting checks, the codes the buttons store, the point-size
// step, and the rows of the scaling list for fit and kinetic plots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

// Grid type 1 ticks, 2 grid lines, anything else neither: the radio to check (0, 1, 2).
int GridRadioIndex(int gridType);
// The grid type of the checked radio (0 ticks, 1 grid, other neither).
int GridTypeOfRadio(int radio);

// The corner button (0 top left, 1 top right, 2 bottom left, 3 bottom right)
// of a label position code read modulo 10; none for other corners.
std::optional<int> CornerButtonIndex(int code);
// The code a corner button stores: 1, 2, 3, 5 for the cell number, 11, 12, 13, 15 for the fit statistics.
int CornerCode(int button, bool fitStatistics);

inline constexpr int kPointSizeLimit = 16;
// A point size moved by a spin step; none when it would leave -16..16.
// Every size is reached, 0 and -1 included: this window's spin shows the
// number itself, and 0 is its stated one-pixel size. (The preferences page,
// which shows only a swatch, steps with it past 0 and -1.)
std::optional<int> PointSizeStep(int size, int delta);

// "calc", "obs" or "resid" for curve kinds 2, 3 and 4; empty otherwise.
std::string ExtremeSourceText(int kind);

// What the main window keeps of one plot's scaling: the ranges and, for each
// y extreme, the curve kind, the scan index (from 0) and the point number.
struct PlotScalingRecord {
  float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
  int32_t minKind = 0, minScan = 0, minPoint = 0;
  int32_t maxKind = 0, maxScan = 0, maxPoint = 0;
};

// The list's columns for a fit or simulation plot and for the kinetic calculator.
struct ScalingColumn {
  const char* caption;
  int width;
  bool leftAligned;
};
const std::vector<ScalingColumn>& ScalingColumns(bool kinetic);

using ScalingRow = std::vector<std::string>;

// One row per plot shown, run numbers from firstRun + 1; scans shown from 1,
// points as recorded.
std::vector<ScalingRow> ScalingRowsOfPlots(int firstRun, const std::vector<PlotScalingRecord>& plots);

// One row per species of the kinetic time course: n times t and, species after
// species, n concentrations each; the first and last time and each species'
// smallest and largest concentration, with their point numbers from 1.
std::vector<ScalingRow> ScalingRowsOfTimeCourse(int points, int species, const double* times, const double* values);

}  // namespace brunvel
