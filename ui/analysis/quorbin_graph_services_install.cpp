// The Quorbin graph services on CPlotWindow.
#include "ui/analysis/quorbin_plot_handle.h"
#include "ui/controls/plot/plot_window.h"

namespace brunvel {

void InstallQuorbinGraphServices() {
  QuorbinGraphServices& g = quorbinGraphServices();
  g.autoScale = [](QuorbinPlotHandle w, int32_t n, const double* x, const double* y, int32_t reset) {
    w->plot->AutoScale(n, x, y, reset != 0, 0.0);
  };
  g.originLines = [](QuorbinPlotHandle w) {
    w->plot->OriginLinesDraw();
    w->plot->repaint();
  };
  g.xAxis = [](QuorbinPlotHandle w, double scale, int32_t ticks, int32_t first) {
    w->plot->XAxisDraw(scale, ticks, first, 0);
    w->plot->repaint();
  };
  g.yAxis = [](QuorbinPlotHandle w, double scale, int32_t ticks, int32_t first) {
    w->plot->YAxisDraw(scale, ticks, first, 3);
    w->plot->repaint();
  };
  g.plot = [](QuorbinPlotHandle w, int32_t n, const double* x, const double* y, const double* xErr,
              const double* yErr, uint32_t colour, int32_t firstCode, int32_t secondCode, int32_t every,
              int32_t series, int32_t subNumber) {
    w->plot->DataPlot(n, x, y, xErr, yErr, colour, firstCode, secondCode, every, series - 1, subNumber, false);
    w->plot->repaint();
  };
  g.clear = [](QuorbinPlotHandle w) {
    w->plot->LayersClear();
    w->plot->repaint();
  };
  g.rangeGet = [](QuorbinPlotHandle w, double& xMin, double& xMax, double& yMin, double& yMax) {
    xMin = w->plot->xMin, xMax = w->plot->xMax, yMin = w->plot->yMin, yMax = w->plot->yMax;
  };
}

}  // namespace brunvel
