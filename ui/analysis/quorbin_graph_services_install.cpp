// The Quorbin graph services on CPlotWindow.
#include "ui/analysis/quorbin_plot_handle.h"
#include "ui/controls/plot/plot_window.h"

namespace brunvel {

namespace {

// The plot window of a handle; null when the analysis was given none.
CPlotWindow* Plot(QuorbinPlotHandle w) { return w != nullptr ? w->plot : nullptr; }

}  // namespace

// The services are set in the table that quorbinGraphServices() returns by reference. The lambdas
// capture nothing and find their window through the handle on each call, so a null handle, or one
// without a plot, turns a call into a no-op.
void InstallQuorbinGraphServices() {
  QuorbinGraphServices& g = quorbinGraphServices();
  g.quorbinGraphAutoScale = [](QuorbinPlotHandle w, int32_t n, const double* x, const double* y, int32_t reset) {
    if (CPlotWindow* plot = Plot(w)) plot->AutoScale(n, x, y, reset != 0, 0.0);
  };
  g.quorbinGraphOriginLines = [](QuorbinPlotHandle w) {
    if (CPlotWindow* plot = Plot(w)) {
      plot->OriginLinesDraw();
      // repaint() paints before it returns, where update() would wait for the event loop, so each
      // step shows while the caller is still working.
      plot->repaint();
    }
  };
  g.quorbinGraphXAxis = [](QuorbinPlotHandle w, double scale, int32_t ticks, int32_t first) {
    if (CPlotWindow* plot = Plot(w)) {
      plot->XAxisDraw(scale, ticks, first, 0);
      plot->repaint();
    }
  };
  g.quorbinGraphYAxis = [](QuorbinPlotHandle w, double scale, int32_t ticks, int32_t first) {
    if (CPlotWindow* plot = Plot(w)) {
      plot->YAxisDraw(scale, ticks, first, 3);
      plot->repaint();
    }
  };
  g.quorbinGraphPlot = [](QuorbinPlotHandle w, int32_t n, const double* x, const double* y, const double* xErr,
                          const double* yErr, uint32_t colour, int32_t firstCode, int32_t secondCode, int32_t every,
                          int32_t series, int32_t subNumber) {
    if (CPlotWindow* plot = Plot(w)) {
      // Series arrive counted from one and go on counted from zero: series 1 becomes 0.
      plot->DataPlot(n, x, y, xErr, yErr, colour, firstCode, secondCode, every, series - 1, subNumber, false);
      plot->repaint();
    }
  };
  g.quorbinGraphClear = [](QuorbinPlotHandle w) {
    if (CPlotWindow* plot = Plot(w)) {
      plot->LayersClear();
      plot->repaint();
    }
  };
  g.quorbinGraphRangeGet = [](QuorbinPlotHandle w, double& xMin, double& xMax, double& yMin, double& yMax) {
    // Without a plot the four references keep what they held, so a caller needs to initialise them
    // first.
    if (const CPlotWindow* plot = Plot(w)) xMin = plot->xMin, xMax = plot->xMax, yMin = plot->yMin, yMax = plot->yMax;
  };
}

}  // namespace brunvel
