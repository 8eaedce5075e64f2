// The graph services through which the Quorbin analysis draws into the plot
// windows of its dialog: the core never sees a window, only an opaque handle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace brunvel {

// A plot window of the interface, defined there; the core only passes it on.
struct QuorbinPlotWindow;
using QuorbinPlotHandle = QuorbinPlotWindow*;
using QuorbinPlotHandles = std::array<QuorbinPlotHandle, 4>;

struct QuorbinGraphServices {
  // Scales the window's ranges to the n points (reset: forget earlier ranges).
  std::function<void(QuorbinPlotHandle, int32_t n, const double* x, const double* y, int32_t reset)>
      quorbinGraphAutoScale;
  std::function<void(QuorbinPlotHandle)> quorbinGraphOriginLines;
  std::function<void(QuorbinPlotHandle, double labelScale, int32_t ticksPerLabel, int32_t firstTick)> quorbinGraphXAxis;
  std::function<void(QuorbinPlotHandle, double labelScale, int32_t ticksPerLabel, int32_t firstTick)> quorbinGraphYAxis;
  // One series: errors may be null; codes are the plot window's marker types.
  std::function<void(QuorbinPlotHandle, int32_t n, const double* x, const double* y, const double* xErr,
                     const double* yErr, uint32_t colour, int32_t firstCode, int32_t secondCode, int32_t every,
                     int32_t series, int32_t subNumber)>
      quorbinGraphPlot;
  std::function<void(QuorbinPlotHandle)> quorbinGraphClear;
  std::function<void(QuorbinPlotHandle, double& xMin, double& xMax, double& yMin, double& yMax)> quorbinGraphRangeGet;
};

// The process-wide table; written only while no analysis runs (start-up,
// tests). Empty entries draw nothing; an empty quorbinGraphRangeGet gives 0..1
// ranges.
QuorbinGraphServices& quorbinGraphServices();

}  // namespace brunvel
