// Widget-free rules of the fit screen's plot panes: the plot mode, the scales
// of a pane, values held to a pane's edges, the places of the pane labels and
// what a single-wavelength selection asks for.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screens/shell/main_menu_model.h"

namespace brunvel {

// 0 velocity fit, 1 equilibrium fit, 2 simulation, 3 equilibrium calculator,
// 4 kinetic calculator; the first flag set wins in the order 2, 1, 3, 4.
int PlotModeChoose(bool simulation, bool equilibriumFit, bool equilibriumCalc, bool kineticCalc);

struct PaneSeriesRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct PaneScaleInput {
  int mode = 0;
  PixelRect pane;
  float xMin = 0.0f;  // radial range, time range, or 1..n-mer count
  float xMax = 1.0f;
  std::vector<PaneSeriesRange> series;  // value range of each series in order
  // Mode 1 only: the radii at the pane's first and last point of each series' scan.
  std::vector<std::pair<float, float>> seriesRadii;
};

struct PaneScales {
  float xScale = 0.0f;
  float xOffset = 0.0f;
  float xMin = 0.0f;
  float xMax = 0.0f;
  std::vector<float> yScale;
  std::vector<float> yOffset;
  std::vector<float> yMin;
  std::vector<float> yMax;
};

// Pixel x = value * xScale + xOffset; pixel y = value * yScale[k] + yOffset[k].
// Series k is scaled to the ranges of series 0..k widened by 2 %, so its low
// end lies on the pane's bottom edge and its high end on the top edge.
PaneScales PaneScalesCompute(const PaneScaleInput& input);

// A calculated value drawn on the pane's bottom edge below yMin and on its top edge above yMax.
float PaneValueHeld(float value, float yMin, float yMax);

// The sizes of the labels placed so far, by corner digit (1, 2, 3, 5) and place (0..2).
struct PaneLabelSizes {
  std::array<std::array<int, 3>, 6> width{};
  std::array<std::array<int, 3>, 6> height{};
};

// Top-left corner of a label of width x height at position code 10 t + u in
// the label area; the label's size is recorded first. No position for a corner
// digit other than 1, 2, 3, 5.
std::optional<std::pair<int, int>> PaneLabelPosition(int code, int width, int height, const PixelRect& area,
                                                     PaneLabelSizes& placed);

// One tick of a pane axis: its value, whether it carries the long mark and a
// label, and the label text.
struct PaneTick {
  double value = 0.0;
  bool labelled = false;
  std::string label;
};

// The ticks of a pane axis over [minimum, maximum]: the nice step of the
// range, from the multiple at or below minimum - step to the one at or below
// maximum + step (at most 101), labelled on round values with `digits`
// significant digits (3 on the x axis, 10 on the y axis). Given the axis'
// pixels per unit and the room a label's text needs along the axis (its
// width plus a gap on the x axis, its height on the y axis), labels go on
// as few ticks as leave the widest label that room, still on round values.
std::vector<PaneTick> PaneAxisTicks(double minimum, double maximum, int digits, double pixelsPerUnit = 0.0,
                                    const std::function<double(const std::string&)>& labelRoom = {});

// The description label of a run: the description without trailing blanks,
// a blank, the date "YYYY-MM-DD" from YYYYMMDD, two blanks and the time
// "HH:MM:SS" from HHMMSS; empty when the description is blank.
std::string PaneDescriptionLabel(std::string_view description, std::string_view date, std::string_view time);

// The kinetic plot's legend box, 420 x 146 pixels: from (pane0.right - 450,
// pane0.top + 30) moved down 40 pixels at a time until none of the plotted
// points lies inside it (edges included) and it does not overlap `covered`
// (a companion window over the plot; empty for none), whose cover would hide
// the species' names. Where no place wholly in the pane is clear of both, the
// names come first (the box lies over points, clear of the cover), then the
// points alone; it stops once it leaves the pane.
PixelRect KineticLegendBox(const PixelRect& pane0, const std::vector<std::pair<int, int>>& points,
                           const PixelRect& covered = {});

// Where an annotation of width x height goes for its alignment code, from its
// top-left point (x, y), in pane 0 of width x height paneWidth x paneHeight:
// 18 centred vertically, 19 at the bottom, 33/34/35 centred horizontally
// (top, middle, bottom), 49/50/51 right-aligned (top, middle, bottom); other
// codes keep (x, y).
std::pair<int, int> AnnotationPlace(int alignment, int x, int y, int width, int height, int paneWidth, int paneHeight);

// What a single-wavelength selection (wParam, lParam) asks for.
enum class WavelengthSelect { Nothing, AllRunsOn, AllRunsOff, Apply, Clear, TooMany };
WavelengthSelect WavelengthSelectAction(long long wParam, long long lParam);

}  // namespace brunvel
