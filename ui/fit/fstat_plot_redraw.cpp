// The F-statistics plot redraw.
#include "ui/fit/fstat_plot_redraw.h"

#include <QFont>
#include <QWidget>

#include <array>

#include "ui/controls/plot/plot_window.h"

namespace brunvel {

void FStatPlotRedraw(const FStatPlotTarget& target, const FStatPlotState& state) {
  CPlotWindow* plot = target.plot;
  if (plot == nullptr) return;
  plot->InvalidateCtrl();  // layers of the window's size, cleared
  const FStatRange x = state.xRange();
  const FStatRange y = state.yRange();
  plot->RangeSet({x.low, x.high, 0.0, 0.0, y.low, y.high});
  plot->ScaleCompute(0.0f, 0.0f);
  if (!state.points().empty()) {
    const double growth = FStatPlotGrowth(plot->window()->width(), target.initialWidth);
    if (target.text != nullptr) {
      static constexpr std::array<int, 4> kCaptionPoints{10, 12, 15, 20};
      QFont caption("Tahoma", kCaptionPoints[static_cast<size_t>(FStatCaptionFont(growth))]);
      caption.setBold(true);
      target.text->setFont(caption);
    }
    plot->XAxisDraw(1.0, 1, 0, 0);
    plot->YAxisDraw(1.0, 1, 0, 10);
    plot->PointLabelsSet(true, 1, FStatPointLabelSize(growth), "Arial");
    for (const FStatStoredPoint& point : state.points())
      plot->DataPlot(1, &point.x, &point.y, nullptr, nullptr, static_cast<COLORREF>(point.colour), 10, 10, 1, 0, -1, false);
  }
  // The lines come after the axes: a full-height line's label sits at its foot
  // whichever side the plot labels, on the row of the offsets along the bottom
  // edge, and its filled cell must cover the axis number there, not the reverse.
  std::array<int, 2> lastLabel{-100000, -100000};
  for (const FStatLineRecord& line : state.lines()) {
    const QString label = QString::fromStdString(line.label);
    const COLORREF colour = static_cast<COLORREF>(line.colour);
    if (line.kind == 0)
      plot->VerticalLineDraw(plot->DataToScreenX(line.value), colour, 1, line.style, 0, label, label, lastLabel);
    else
      plot->HorizontalLineDraw(plot->DataToScreenY(line.value), colour, 1, line.style, 0, label, {});
  }
  plot->update();
  plot->window()->update();
}

}  // namespace brunvel
