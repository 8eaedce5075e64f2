// The Quorbin analysis's four plot windows, laid down as drawing steps: the
// input profile (window 4), the point averages against concentration and
// normalised radius (windows 1 and 2) and the two-species plots (window 3).
#pragma once

#include <array>
#include <cstdint>

#include "core/analysis/quorbin_drawing.h"

namespace QUORBIN {

inline constexpr int32_t kPlotCodePixel = 0;
inline constexpr int32_t kPlotCodeLine = 29;
inline constexpr int32_t kPlotCodeLineYErr = 34;
inline constexpr int32_t kPlotCodeLineXYErr = 35;

struct QuorbinPlotSettings {
  QuorbinDrawing* drawing = nullptr;      // plot windows 1..4; null: nothing drawn
  std::array<uint32_t, 11> colours{};     // the buttons' colours, then window 4's points
  int32_t mask12 = 0;                     // w, n, Y1, Y2, z, z+1: bits 1..32
  int32_t mask3 = 0;                      // Hy, z, w, z+1: bits 1..8
  bool logPlot = false;
  bool errorBars = false;
  bool quadratics = false;  // quadratic local fits: no z+1 curves
  double min12 = 0, max12 = 0, min3 = 0, max3 = 0;
  double meniscus = 0, base = 0;
};

// Window 4: r^2/2 against ln c (log plot) or c, points 1..n, one pixel each.
void QuorbinInputPlot(const QuorbinPlotSettings& settings, int32_t n);

// Windows 1, 2 and 3 from the point averages and their letter ranges.
void QuorbinResultPlots(const QuorbinPlotSettings& settings);

// The curves of window 3: pass 0 only scales the window to them, pass 1
// draws them in `style`. Reads the module arrays and letter ranges.
void QUORBIN_PLOTCURVE(int32_t pass, const QuorbinPlotSettings& settings, int32_t style);

}  // namespace QUORBIN
