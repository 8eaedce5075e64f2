// Widget-free rules of the fit screen: where its parts lie at a display
// scale, how the plot panes share the plot area, the status box, the toggle
// tints, run paging, the status hover texts and the names of screen images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/shell/main_menu_model.h"

namespace brunvel {

inline constexpr int kMaxPanes = 12;

struct FitScreenLayout {
  int headerLeft = 0;
  int headerTop = 0;
  int listTop = 0;
  int listHeight = 0;
  PixelRect plotArea;
  PixelRect stopRect;
  PixelRect toolbarRect;
  PixelRect toggleRect;   // the first plot toggle
  PixelRect togglesRect;  // all three
  PixelRect arrowsRect;
};

// [n]: n times the scale, rounded half away from zero.
int ScaledPixels(double n, double scale);

// The layout of a client area of width x height with one text line lineHeight high.
FitScreenLayout FitScreenLayoutCompute(int width, int height, int lineHeight, double scale);

// Panes on screen: 1 for the kinetic calculator, else the smaller of
// maxRunsToPlot (held to 1..12) and the number of runs (at least 1).
int PanesShown(bool kineticCalcRun, int32_t maxRunsToPlot, int32_t runs);

// Panes per row, top row first, for 1..12 panes.
std::vector<int> PaneRowCounts(int panes);

// The pane rectangles: rows share the plot area's height equally, panes
// their row's width (integer division).
std::vector<PixelRect> PaneRects(const PixelRect& plotArea, int panes);

// The status box for the widest alert line and the sum of the line heights.
PixelRect StatusBoxRect(const PixelRect& plotArea, int widestLine, int linesHeight, bool mouseOverLine, double scale);

// Colours 0x00BBGGRR. Tint of an "off" toggle; contrast text on a colour.
int32_t ToggleTint(int32_t colour);
int32_t ContrastColour(int32_t colour, int32_t background);

// Run paging: the new first run, or -1 (beep) when the step leaves the runs.
int PageStep(int firstRun, bool forward, int runs, int panesShown);

// The hover text of the status alert: text `code` (0..6; others give text 0)
// with "%I<d>" and "%R<d>" replaced by the status values, a real holding the
// no-value marker by nothing, and every other "%" removed; at most 2047 characters.
std::string StatusHoverText(int code, const std::array<int32_t, 10>& integers, const std::array<double, 10>& reals);

// The image path of the n-th screen image (n from 1) of a fit screen for a
// report path: the path up to its last "." with, from the second image on,
// one letter "a".."z", "A".."Z" cycling; empty when the report path is.
std::string ScreenImageName(std::string_view reportPath, int n);

}  // namespace brunvel
