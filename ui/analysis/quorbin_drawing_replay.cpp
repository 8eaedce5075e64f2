// The Quorbin drawing steps on a CPlotWindow.
#include "ui/analysis/quorbin_drawing_replay.h"

#include "ui/controls/plot/plot_window.h"

namespace brunvel {

// Resets the plot, then walks the recorded steps in order, each kind mapped to the plot calls that
// perform it.
void QuorbinDrawingReplay(CPlotWindow& plot, const QUORBIN::QuorbinWindowDrawing& drawing) {
  using Kind = QUORBIN::QuorbinDrawStep::Kind;
  plot.DataClear(false);
  plot.AnnotationsRedraw();
  for (const QUORBIN::QuorbinDrawStep& step : drawing.Steps()) {
    // The count comes from x alone, so y and any error values of the same step must hold at least
    // as many entries.
    const int n = static_cast<int>(step.x.size());
    switch (step.kind) {
      case Kind::Scale:
        plot.AutoScale(n, step.x.data(), step.y.data(), step.reset, 0.0);
        break;
      case Kind::Axes:
        plot.OriginLinesDraw();
        plot.XAxisDraw(1.0, 5, 0, 0);
        plot.YAxisDraw(1.0, 5, 0, 3);
        break;
      case Kind::Series:
        // An empty error vector goes in as null, because data() of an empty vector may be a
        // non-null pointer.
        plot.DataPlot(n, step.x.data(), step.y.data(), step.xErr.empty() ? nullptr : step.xErr.data(),
                      step.yErr.empty() ? nullptr : step.yErr.data(), step.colour, step.firstCode, step.secondCode,
                      step.every, 0, 0, false);
        break;
      case Kind::Clear:
        plot.LayersClear();
        break;
    }
  }
  // One queued paint covers every step above.
  plot.update();
}

}  // namespace brunvel
