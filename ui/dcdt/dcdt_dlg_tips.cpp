// The tips of the dc/dt screen's plots: the cursor's read-out, and on the WDA
// plot the scan whose point lies under the cursor.
#include <QCursor>

#include "ui/controls/plot/plot_window.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "util/dcdt/dcdt_plot_tips.h"

namespace brunvel {

void CdcdtDlg::PlotTipsSetup() {
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    CToolTipCtrlEx* tip = plot->ToolTipEnable(0, 800, 30000, 0, &font(), 1300);
    connect(tip, &CToolTipCtrlEx::textNeeded, this, [this, plot](QWidget*, QString* text) {
      *text = PlotTipText(plot, plot->mapFromGlobal(QCursor::pos()));
    });
  }
}

QString CdcdtDlg::PlotTipText(const CPlotWindow* plot, QPoint position) const {
  if (!dataLoaded_ || plot->xScale == 0 || plot->yScale == 0) return {};
  const int px = plot->ScreenToPixelX(position.x()), py = plot->ScreenToPixelY(position.y());
  const double x = (px - plot->xOffset) / plot->xScale, y = (py - plot->yOffset) / plot->yScale;
  if (plot == leftPlot_) return QString::fromStdString(LeftPlotTipText(x, y));
  return QString::fromStdString(RightPlotTipText(doWide_ != 0 || logPlot_, logBase10_, flotation_ != 0, x, y,
                                                 curveHitGrid_.LabelAt(px, py)));
}

}  // namespace brunvel
