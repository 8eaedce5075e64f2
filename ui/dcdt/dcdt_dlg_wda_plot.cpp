// The WDA plot of the dc/dt screen: per plotted radial point the s* gHat and
// s* g curves piece by piece per rotor speed, interpolated onto the log s*
// grid or per scan, their averages over the radii, the hit grid that names
// the scan under the cursor, and the developer's table of the plotted points.
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "screens/dcdt/dcdt_plot_content.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/panel_placement.h"
#include "screens/dcdt/wda_plot_curves.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/dcdt/wda_plot_table_dlg.h"
#include "ui/framework/pixel_rect_of.h"

namespace brunvel {

namespace {

// The developer's trace of a drawn average and of the first points of the last one.
void WdaAverageTrace(const WdaPlotCurve& c, const CPlotWindow& plot) {
  CoreTrace(
      fmt::sprintf("\nReplotWide1: %s avg: %d pts (iGridMax = %d iGridMin = %d) color=%06X x=(%f - %f)  "
                   "y=(%f - %f)",
                   c.gHat ? "gHat" : "g", static_cast<int>(c.x.size()), c.gridLast, c.gridFirst, c.colour, plot.xMin,
                   plot.xMax, plot.yMin, plot.yMax));
}

void WdaAverageFirstPointsTrace(const WdaPlotCurve& c) {
  std::string line = "  Inital points:";
  for (size_t i = 0; i < std::min<size_t>(c.x.size(), 5); ++i) line += fmt::sprintf(" (%f, %f)", c.x[i], c.y[i]);
  CoreTrace(line);
}

}  // namespace

void CdcdtDlg::WdaPlotDraw(const PlotRange& wanted, bool storeRange) {
  // The plot is always drawn whole, for every selected wavelength.
  CorePipeSend("ReplotWide: scaleOnly=0 iWavelengthToPlot=-1");
  // Every way out of the drawing tells the display program that it is done.
  struct ExitTrace {
    ~ExitTrace() { CorePipeSend("Exit ReplotWide"); }
  } exitTrace;
  const int nR = screen_.RadialPointCount();
  const auto& plotBits = screen_.Options().plotBits[0];
  // A radius the last WDA left out (before the meniscus or past the base) has
  // no curves: what its arrays hold is not its own.
  const auto plotted = [this, &plotBits](int j) {
    const size_t k = static_cast<size_t>(j);
    return k < plotBits.size() && plotBits[k] && !(k < screen_.RadialInvalid().size() && screen_.RadialInvalid()[k]);
  };
  std::vector<bool> chosen(static_cast<size_t>(std::max(nR, 0)));
  for (int j = 0; j < nR; ++j) chosen[static_cast<size_t>(j)] = plotted(j);
  screen_.PlottedRadiiSet(chosen);
  curveHitGrid_.Clear();
  if (std::find(chosen.begin(), chosen.end(), true) == chosen.end()) {
    rightPlot_->DataClear(false);
    rightPlot_->AnnotationsClear();
    rightPlot_->InvalidateCtrl();
    PlotAnnotation note;
    note.text = "Choose one or more radii to be analyzed.";
    note.textColour = 0xFFFFFF;
    note.backColour = 0;
    note.alignment = 0x11;
    note.x = 10;
    note.y = 10;
    rightPlot_->AnnotationAdd(note);
    rightPlot_->update();
    return;
  }
  const WdaPlotCurves drawn = WdaPlotCurvesOf(
      screen_, {chosen, gPlotShow_, wdaPlotShow_, std::span<const int32_t>(thePreferences.plotColours)});
  rightCurveX_ = drawn.readOutX;
  rightCurveY_ = drawn.readOutY;
  // The first entry always takes the range of what is drawn now.
  const bool automatic = wanted.IsComputeMarker() || zoomRight_.current == 0;
  const PlotRange range = automatic ? drawn.range : wanted;
  if (automatic && storeRange) ZoomRangeStore(zoomRight_.entries[zoomRight_.current], range, true, screen_.LogBase10());
  AxesDraw(rightPlot_, range, 1.0,
           QString::fromStdString(SStarAxisTitle(screen_.Flotation(), true, DecadeAxis(), screen_.LogBase10())),
           QString::fromStdString(GPlotYTitle(gPlotShow_, true)));
  // AxesDraw may have attached the plot again at a new size.
  curveHitGrid_.Reset(rightPlot_->width, rightPlot_->height);
  // No wavelength chosen leaves the plot empty: every drawing of it says what to do.
  if (screen_.SelectedColumns().empty()) {
    PlotAnnotation note;
    note.text = "Choose one or more wavelengths to display.";
    note.alignment = 34;
    note.x = 10;
    note.y = 10;
    rightPlot_->AnnotationAdd(note);
  }
  const bool tableShown = wdaTableDlg_ != nullptr && wdaTableDlg_->isVisible();
  const WdaPlotCurve* lastAverage = nullptr;
  for (const WdaPlotCurve& c : drawn.curves) {
    if (c.x.empty()) continue;
    if (c.average) {
      WdaAverageTrace(c, *rightPlot_);
      lastAverage = &c;
    }
    // Each radial-point piece replaces the rows of the one before.
    if (tableShown && c.table) {
      wdaTableDlg_->RowsClear();
      for (size_t i = 0; i < c.x.size(); ++i) wdaTableDlg_->RowAdd(static_cast<int>(i) + 1, c.x[i], c.y[i]);
    }
    // Points inside the range (bounds included) as pixels; they enter the hit grid.
    std::vector<QPoint> points;
    std::vector<double> errors;
    const CPlotWindow& p = *rightPlot_;
    for (size_t i = 0; i < c.x.size(); ++i) {
      if (!(c.x[i] >= p.xMin && c.x[i] <= p.xMax && c.y[i] >= p.yMin && c.y[i] <= p.yMax)) continue;
      const QPoint point(static_cast<int>(std::lround(c.x[i] * p.xScale + p.xOffset)),
                         static_cast<int>(std::lround(c.y[i] * p.yScale + p.yOffset)));
      points.push_back(point);
      if (!c.yError.empty()) errors.push_back(c.yError[i]);
      curveHitGrid_.Mark(point.x(), point.y(), HitLabel(c.hitIdBase, static_cast<int>(i), screen_.ScanNumbers()));
    }
    if (!errorBarsShow_ || c.yError.empty())
      rightPlot_->DataPlot(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), nullptr, nullptr, c.colour, c.marker,
                           c.marker, 1, 0, 0xFFFF, true);
    else if (!points.empty())
      // With error bars the points go in as pixels, so that the bars take their own colour.
      rightPlot_->PixelDataPlot(static_cast<int>(points.size()), points.data(), nullptr, errors.data(), c.colour,
                                errorBarColour_, 34, 34, -1, 0, 0xFFFF, true);
  }
  if (lastAverage != nullptr) WdaAverageFirstPointsTrace(*lastAverage);
  if (tableShown) wdaTableDlg_->list()->resizeColumnsToContents();
  if ((wdaPlotShow_ & 2) != 0 && !screen_.Interpolate()) {
    PlotAnnotation note;
    note.text = " Average is not available for un-interpolated data. ";
    note.font = &noteFont_;
    note.textColour = 0;
    note.backColour = 0xFFFF80;
    note.alignment = 33;
    note.x = 0;
    note.y = 10;
    rightPlot_->AnnotationAdd(note);
  }
  rightPlot_->update();
}

void CdcdtDlg::OnPlotTableToggle() { WdaTableShow(wdaTableDlg_ == nullptr || !wdaTableDlg_->isVisible()); }

void CdcdtDlg::WdaTableShow(bool show) {
  if (wdaTableDlg_ == nullptr) {
    if (!show) return;
    wdaTableDlg_ = new CWDAPlotTableDlg(this);
    const QRect d = frameGeometry();
    const QRect w = screen() != nullptr ? screen()->availableGeometry() : d;
    const int panelHeight = wavelengthPanel_ != nullptr ? wavelengthPanel_->frameGeometry().height() : 0;
    const PanelPlace place = PeakWindowPlace(PixelRectOf(d), PixelRectOf(w), wdaTableDlg_->frameGeometry().width(),
                                             panelHeight, false);
    if (place.placed) {
      if (place.dialogDx != 0) move(pos() + QPoint(place.dialogDx, 0));
      wdaTableDlg_->move(place.x, place.y);
    }
  }
  wdaTableDlg_->setVisible(show);
  if (show) CompanionKeepClear(*wdaTableDlg_);
}

}  // namespace brunvel
