// The plots of the dc/dt screen: dc/dt against s* on the left, gHat and g (or
// the WDA curves) on the right, their zoom histories, the dragged averaging
// range with the weight averages it gives, and the dc/dt zero.
//
// Plot units: s* in Svedberg on a linear axis, log10 or ln of Svedberg on the
// log axis; y is dc/dt, gHat x 1e-13 (per Svedberg) on the linear axis and
// s* gHat on the log axis.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "screens/dcdt/dcdt_plot_content.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/panel_placement.h"
#include "screens/dcdt/plot_range_finder.h"
#include "screens/dcdt/wda_radial_points.h"
#include "ui/controls/plot/plot_legend.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/pixel_rect_of.h"
#include "ui/framework/system_sound.h"
#include "ui/framework/window_fit.h"
#include "util/axis_ticks.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr COLORREF kAverageBand = 0x00FF00;
constexpr int kAverageBandHeight = 10;
constexpr COLORREF kPeakBand = 0x0080FF;
constexpr int kPeakBandHeight = 8;
constexpr int kTitleGap = 3;  // pixels between the x title and the baseline below it
constexpr COLORREF kGColour = 0x00FF00;
constexpr COLORREF kGHatLogColour = 0xFF0000;
constexpr COLORREF kOutsideAverages = 0xA0A0A0;
// The colours of the scan-pair curves, pair i taking entry i mod 12.
constexpr std::array<COLORREF, 12> kPairColours = {0x00FF00, 0xFF4040, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                                   0xFFFF00, 0x0080FF, 0x8000FF, 0x00FF80, 0xFF0080, 0xFF8000};

}  // namespace

bool CdcdtDlg::DecadeAxis() const { return logPlot_ && screen_.Options().dcdtLogScaleX; }

void CdcdtDlg::DecadeAxisDraw(CPlotWindow* plot) {
  // The x values are decimal or natural logarithms of s* in svedbergs; the
  // ticks stand at 1, 2, ..., 9 times each power of ten and carry s* itself.
  const double perDecade = screen_.LogBase10() ? 1.0 : std::log(10.0);
  const auto firstTicks = plot->xFirstTick, lastTicks = plot->xLastTick, steps = plot->xTickStep;
  const auto exponents = plot->xTickExponent;
  const double scale = plot->xScale;
  const DecadeAxisStart start = DecadeAxisStartOf(plot->xMin / perDecade);
  const double firstStep = std::log10((start.phase + 2.0) / (start.phase + 1.0));
  plot->xFirstTick = {start.firstTick, start.firstTick};
  plot->xLastTick = {plot->xMax / perDecade, plot->xMax / perDecade};
  plot->xTickStep = {firstStep, firstStep};
  plot->xTickExponent = {0, 0};
  plot->xScale = scale * perDecade;
  plot->xLogAxis = true;
  plot->XAxisDraw(1.0, 1, 0, start.phase);
  plot->xLogAxis = false;
  plot->xScale = scale;
  plot->xFirstTick = firstTicks;
  plot->xLastTick = lastTicks;
  plot->xTickStep = steps;
  plot->xTickExponent = exponents;
}

void CdcdtDlg::AxesDraw(CPlotWindow* plot, const PlotRange& range, double xLabelScale, const QString& xTitle,
                        const QString& yTitle) {
  // A plot a layout has resized is attached again at its new size.
  if (plot->size() != QSize(plot->width, plot->height)) {
    plot->BuffersRelease();
    plot->Attach(this, plot == leftPlot_ ? 68 : 71, kDcdtPlotClick, kDcdtPlotDragEnd, 0);
    if (plot == leftPlot_)
      plot->ColoursSet(0xFFFFFF, 0xFFFF00, 0xFF0000, 128);
    else
      plot->ColoursSet(0xFFFFFF, 0xFF00FF, 0x000000, 255);
  }
  plot->DataClear(false);
  plot->AnnotationsClear();
  plot->InvalidateCtrl();
  plot->RangeSet({range.xMin, range.xMax, range.xMinPositive, range.xMaxPositive, range.yMin, range.yMax});
  plot->ScaleCompute(0, 0);
  // Five pixels of margin on the sides and at the top. The x axis's labels
  // stand along the foot: the bottom of the range lies just above them, so
  // that no curve runs into or below them.
  const double w = plot->width, h = plot->height;
  const int labelHeight = QFontMetrics(plot->plotFont).height();  // follows the screen's scale
  const int xLabelRow = labelHeight + 2;
  plot->xScale = range.xMax > range.xMin ? (w - 10) / (range.xMax - range.xMin) : w - 10;
  plot->xOffset = 5 - plot->xScale * range.xMin;
  plot->yScale = range.yMax > range.yMin ? -(h - 5 - xLabelRow) / (range.yMax - range.yMin) : h - 5 - xLabelRow;
  plot->yOffset = 5 - plot->yScale * range.yMax;
  // No tick is labelled where its label would be cut at the window's edge: an
  // x label ends at its tick, so the last labelled tick lies inside the
  // window; a y label stands on its tick, so the top one lies a label's
  // height below the top.
  if (range.xMax > range.xMin) plot->xLastTick[0] = std::min(plot->xLastTick[0], (w - 1 - plot->xOffset) / plot->xScale);
  if (range.yMax > range.yMin)
    plot->yLastTick[0] = std::min(plot->yLastTick[0], (labelHeight - plot->yOffset) / plot->yScale);
  plot->OriginLinesDraw();
  if (plot == rightPlot_ && DecadeAxis())
    DecadeAxisDraw(plot);
  else
    plot->XAxisDraw(xLabelScale, 1, 0, 0);
  // Labels on as many y ticks as leave a line of text between them.
  plot->YAxisDraw(
      1.0,
      LabelIntervalForRoom(plot->yTickStep[0] * plot->yScale, xLabelRow, plot->yTickStep[0], plot->yTickExponent[0]), 0,
      3);
  BandsDraw(plot);
  PeakBandsDraw(plot);
  // The axis titles keep off the tick labels: the x title centred just above
  // the foot of the range (the baseline) with a gap that shows it, the y title
  // along the top a quarter of the way in, clear of the labels down the left
  // edge and of the solvent on the right.
  const int yTitleWidth = QFontMetrics(labelFont_).horizontalAdvance(yTitle);
  struct AxisTitle {
    const QString& text;
    int alignment, x, y;
  };
  for (const AxisTitle& title : {AxisTitle{xTitle, 0x23, -20, -xLabelRow - kTitleGap},
                                 AxisTitle{yTitle, 0x11, plot->width / 4 - yTitleWidth / 2, 2}}) {
    PlotAnnotation a;
    a.text = title.text;
    a.font = &labelFont_;
    a.textColour = 0x800000;
    a.backColour = 0xFFFF;
    a.alignment = title.alignment;
    a.x = title.x;
    a.y = title.y;
    plot->AnnotationAdd(a);
  }
  PlotAnnotation solvent;
  solvent.text =
      QString::fromStdString(fmt::sprintf("ηr=%lg ρ=%lg v̅=%lg", screen_.ViscosityRatio(), screen_.Density(), screen_.Vbar()));
  solvent.textColour = 0;
  solvent.backColour = 0xFFFFFF;
  solvent.alignment = 49;
  solvent.x = -10;
  solvent.y = 2;
  plot->AnnotationAdd(solvent);
  if (screen_.Run() != nullptr && screen_.Run()->IsMultiWavelength()) {
    std::vector<PlotLegendEntry> entries;
    for (const int c : screen_.SelectedColumns())
      entries.push_back({c, QString::fromStdString(screen_.Run()->WavelengthTextAt(c))});
    COLORREF backs[10], texts[10];
    for (int i = 0; i < 10; ++i) {
      backs[i] = static_cast<COLORREF>(screen_.Options().wavelengthColours[i]);
      texts[i] = static_cast<COLORREF>(screen_.Options().legendTextColours[i]);
    }
    // Deconvolved columns are concentrations, not wavelengths.
    PlotLegendWrite(*plot, screen_.Run()->cellInfo.dataType == 'P',
                    (screen_.Run()->cellInfo.flags & kCellMwlDeconvolved) != 0, entries, backs, texts, font());
  }
}

void CdcdtDlg::BandsDraw(CPlotWindow* plot) {
  const bool primary = plot == (screen_.Wide() ? rightPlot_ : leftPlot_);
  if (!AvgRangeComplete(screen_.AvgRange()) || (!primary && !(plot == rightPlot_ && !logPlot_))) return;
  const int x0 = plot->DataToScreenX(screen_.AvgRange()[0]), x1 = plot->DataToScreenX(screen_.AvgRange()[1]);
  std::array<int, 2> last{};
  for (const int x : {x0, x1})
    plot->VerticalLineDraw(x, kAverageBand, 1, CPlotWindow::PS_SOLID, plot->height, "", "", last);
  plot->GridRectFill(std::min(x0, x1), 40, std::abs(x1 - x0), kAverageBandHeight, kAverageBand);
}

// Peak ranges are kept in the core's units (seconds in dc/dt mode, the log
// axis in WDA mode) and drawn on the plot they were chosen on, stacked below
// the averaging band.
void CdcdtDlg::PeakBandsDraw(CPlotWindow* plot) {
  if (peakDlg_ == nullptr || plot != (screen_.Wide() ? rightPlot_ : leftPlot_)) return;
  const double scale = screen_.Wide() ? 1.0 : kSvedbergsPerSecond;
  for (int i = 0; i < std::min(peakDlg_->peakCount, CPeakIntegrationDlg::kMaxPeaks); ++i) {
    const auto& range = peakDlg_->peakRanges[static_cast<size_t>(i)];
    const int x0 = plot->DataToScreenX(range[0] * scale), x1 = plot->DataToScreenX(range[1] * scale);
    plot->GridRectFill(std::min(x0, x1), 42 + kAverageBandHeight + i * (kPeakBandHeight + 1), std::abs(x1 - x0),
                       kPeakBandHeight, kPeakBand);
  }
}

void CdcdtDlg::CurveDraw(CPlotWindow* plot, const std::vector<double>& x, const std::vector<double>& y, uint32_t colour,
                         int marker, bool connect) {
  if (x.empty()) return;
  plot->DataPlot(static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr, colour, marker, marker, 1, 0, 0xFFFF,
                 connect);
}

void CdcdtDlg::PlotsReset() {
  if (!dataLoaded_) return;
  if (screen_.Wide()) {
    WdaPlotDraw(zoomRight_.entries[zoomRight_.current].log);
  } else {
    curveHitGrid_.Clear();  // only the WDA curves are labelled
    LeftPlotDraw(zoomLeft_.entries[zoomLeft_.current].linear);
    RightPlotDraw(logPlot_ ? zoomRight_.entries[zoomRight_.current].log
                           : zoomRight_.entries[zoomRight_.current].linear);
  }
  WtAvgShow();
}

void CdcdtDlg::LeftPlotDraw(const PlotRange& wanted) {
  const std::vector<double> grid = screen_.DcdtGrid();
  const int n = static_cast<int>(grid.size());
  if (n <= 0) return;
  std::vector<double> x(grid);
  for (double& v : x) v *= kSvedbergsPerSecond;
  struct Curve {
    std::vector<double> y;
    uint32_t colour;
    int marker;
  };
  std::vector<Curve> curves;
  for (const int w : screen_.SelectedColumns()) {
    if ((dcdtPlotShow_ & 1) != 0) {
      size_t p = 0;
      for (std::vector<double>& y : screen_.DcdtPairCurves(w))
        curves.push_back({std::move(y), kPairColours[p++ % kPairColours.size()], 0});
    }
    if ((dcdtPlotShow_ & 2) != 0) {
      std::vector<double> avg = screen_.DcdtAverageCurve(w);
      if (avg.empty()) continue;
      const uint32_t colour =
          screen_.Run()->IsMultiWavelength() ? static_cast<uint32_t>(screen_.Options().wavelengthColours[w % 10]) : 0u;
      curves.push_back({std::move(avg), colour, 29});
    }
  }
  PlotRange range = wanted;
  if (wanted.IsComputeMarker()) {
    const GridIndexRange window = screen_.AutoGridWindow(autoScaleOffCheck_->isChecked());
    RangeFinder finder;
    for (const Curve& c : curves)
      for (int i = window.first; i <= window.last; ++i)
        finder.Add(x[static_cast<size_t>(i)], c.y[static_cast<size_t>(i)]);
    range = finder.range;
    range.xMin = x.front();
    range.xMax = x.back();
    zoomLeft_.entries[zoomLeft_.current].linear = range;
  }
  AxesDraw(leftPlot_, range, 1.0, screen_.Flotation() ? "s_f*" : "s*", "dc/dt");
  for (const Curve& c : curves) CurveDraw(leftPlot_, x, c.y, c.colour, c.marker, false);
  if (screen_.Zero() != 0)
    leftPlot_->HorizontalLineDraw(leftPlot_->DataToScreenY(0), 0x0000FF, 1, CPlotWindow::PS_SOLID, leftPlot_->width, "",
                                  "");
  leftPlot_->update();
}

void CdcdtDlg::RightPlotDraw(const PlotRange& wanted, bool storeRange) {
  const std::vector<double> grid = screen_.DcdtGrid();
  const int n = static_cast<int>(grid.size());
  if (n <= 0) return;
  // Every grid point's place on the axis; a non-positive s* has none on the log axis.
  std::vector<double> x(static_cast<size_t>(n));
  std::vector<bool> onAxis(static_cast<size_t>(n), true);
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    onAxis[k] = !logPlot_ || grid[k] > 0;
    x[k] = logPlot_ ? SStarToLogAxis(grid[k], screen_.LogBase10()) : grid[k] * kSvedbergsPerSecond;
  }
  struct Curve {
    std::vector<double> y;
    uint32_t colour;
  };
  std::vector<Curve> curves;
  rightCurveX_.clear();
  rightCurveY_.clear();
  for (const int w : screen_.SelectedColumns()) {
    std::vector<double> gHat, g;
    if (!screen_.GCurves(w, gHat, g)) continue;
    const uint32_t gHatColour =
        logPlot_ ? kGHatLogColour : static_cast<uint32_t>(screen_.Options().wavelengthColours[w % 10]);
    for (const auto& [values, colour, bit] : {std::tuple{&gHat, gHatColour, 1}, std::tuple{&g, kGColour, 2}}) {
      if ((gPlotShow_ & bit) == 0) continue;
      Curve c{std::vector<double>(static_cast<size_t>(n)), colour};
      for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        c.y[i] = logPlot_ ? grid[i] * (*values)[i] : (*values)[i] / kSvedbergsPerSecond;
      if (bit == 1 && rightCurveX_.empty()) {
        for (int i = 0; i < n; ++i) {
          if (!onAxis[static_cast<size_t>(i)]) continue;
          rightCurveX_.push_back(x[static_cast<size_t>(i)]);
          rightCurveY_.push_back(c.y[static_cast<size_t>(i)]);
        }
      }
      curves.push_back(std::move(c));
    }
  }
  PlotRange range = wanted;
  if (wanted.IsComputeMarker()) {
    const GridIndexRange window = screen_.AutoGridWindow(autoScaleOffCheck_->isChecked());
    RangeFinder finder;
    for (const Curve& c : curves)
      for (int i = window.first; i <= window.last; ++i)
        if (onAxis[static_cast<size_t>(i)]) finder.Add(x[static_cast<size_t>(i)], c.y[static_cast<size_t>(i)]);
    range = finder.range;
    // The log axis starts at the second grid point.
    range.xMin = logPlot_ && n > 1 ? x[1] : x.front();
    range.xMax = x.back();
    if (storeRange) ZoomRangeStore(zoomRight_.entries[zoomRight_.current], range, logPlot_, screen_.LogBase10());
  }
  AxesDraw(rightPlot_, range, 1.0,
           QString::fromStdString(SStarAxisTitle(screen_.Flotation(), logPlot_, DecadeAxis(), screen_.LogBase10())),
           QString::fromStdString(GPlotYTitle(gPlotShow_, logPlot_)));
  // Grey outside the averaging range, the curve's colour inside it.
  const AveragingPieces pieces = AveragingRangePieces(screen_.AvgGrid().first, screen_.AvgGrid().last, n);
  const int marker = logPlot_ ? 6 : 29;
  for (const Curve& c : curves) {
    for (const auto& [piece, colour] :
         {std::pair{pieces.greyBefore, kOutsideAverages}, std::pair{pieces.coloured, c.colour},
          std::pair{pieces.greyAfter, kOutsideAverages}}) {
      std::vector<double> px, py;
      for (int i = piece.first; i <= piece.last; ++i) {
        if (!onAxis[static_cast<size_t>(i)]) continue;
        px.push_back(x[static_cast<size_t>(i)]);
        py.push_back(c.y[static_cast<size_t>(i)]);
      }
      CurveDraw(rightPlot_, px, py, colour, marker, false);
    }
  }
  rightPlot_->update();
}

void CdcdtDlg::OnPlotClick(CPlotWindow* plot) {
  SessionLogWrite(true, "dc/dt ZoomClick");
  zoomPlot_ = plot == leftPlot_ ? 'D' : 'G';
}

void CdcdtDlg::ZoomArm(CPlotWindow* plot) {
  if (!dataLoaded_) return;
  plot->dragArmed = true;
  plot->rubberBand = true;
  plot->vCursorMode = plot->hCursorMode = 0;
  drag_ = Drag::Zoom;
}

void CdcdtDlg::OnAvgRangeChoose() {
  SessionLogWrite(true, "dc/dt AvgRangeChoose");
  if (!dataLoaded_) {
    CoreMessageShow(PromptIcon::Information, "You have to load a cell data file before you can select a range.");
    return;
  }
  screen_.AvgRangeClear();
  Edit(kAverageFromEdit)->clear();
  Edit(kAverageToEdit)->clear();
  CPlotWindow* plot = screen_.Wide() ? rightPlot_ : leftPlot_;
  plot->dragArmed = true;
  plot->rubberBand = false;
  plot->vCursorMode = 2;
  plot->hCursorMode = 0;
  plot->vCursorColour = kAverageBand;
  plot->vCursorWindow = Edit(kAverageToEdit);
  plot->vPressWindow = Edit(kAverageFromEdit);
  plot->vCursorScale = 1.0 / plot->xScale;
  plot->vCursorOffset = -plot->xOffset / plot->xScale;
  drag_ = Drag::Average;
  resultsChanged_ = true;
}

void CdcdtDlg::OnPeakRangeChoose() {
  SessionLogWrite(true, "dc/dt PeakRangeChoose");
  if (peakDlg_ != nullptr && peakDlg_->peakCount >= CPeakIntegrationDlg::kMaxPeaks) return;
  if (!dataLoaded_) {
    CoreMessageShow(PromptIcon::Information, "You have to load a cell data file before you can select a range.");
    return;
  }
  CPlotWindow* plot = screen_.Wide() ? rightPlot_ : leftPlot_;
  plot->dragArmed = true;
  plot->rubberBand = false;
  plot->vCursorMode = 2;
  plot->hCursorMode = 0;
  plot->vCursorColour = kPeakBand;
  plot->vCursorWindow = nullptr;
  plot->vPressWindow = nullptr;
  drag_ = Drag::Peak;
  resultsChanged_ = true;
}

void CdcdtDlg::OnZeroAdjust() {
  SessionLogWrite(true, "dc/dt ZeroAdjust");
  if (!dataLoaded_) return;
  dcdt0Offset_ = screen_.Zero();
  screen_.ZeroSet(0);
  Edit(kZeroEdit)->clear();
  leftPlot_->dragArmed = true;
  leftPlot_->rubberBand = false;
  leftPlot_->vCursorMode = 0;
  leftPlot_->hCursorMode = 1;
  leftPlot_->hCursorWindow = Edit(kZeroEdit);
  leftPlot_->hCursorScale = 1.0 / leftPlot_->yScale;
  leftPlot_->hCursorOffset = -leftPlot_->yOffset / leftPlot_->yScale;
  drag_ = Drag::Zero;
  resultsChanged_ = true;
}

void CdcdtDlg::OnPlotDragEnd(CPlotWindow* plot) {
  const Drag drag = drag_;
  drag_ = Drag::None;
  plot->vCursorMode = plot->hCursorMode = 0;
  plot->rubberBand = false;
  if (!dataLoaded_) return;
  const QPoint a = plot->pressPoint, b = plot->releasePoint;
  if (drag == Drag::Zoom) {
    const double x0 = plot->ScreenToDataX(std::min(a.x(), b.x())), x1 = plot->ScreenToDataX(std::max(a.x(), b.x()));
    const double y0 = plot->ScreenToDataY(std::max(a.y(), b.y())), y1 = plot->ScreenToDataY(std::min(a.y(), b.y()));
    if (x0 == x1 || y0 == y1) return;
    PlotRange r;
    r.xMin = x0;
    r.xMax = x1;
    r.xMinPositive = std::max(x0, 1e-300);
    r.xMaxPositive = x1;
    r.yMin = y0;
    r.yMax = y1;
    zoomPlot_ = plot == leftPlot_ ? 'D' : 'G';
    ZoomHistory& history = plot == leftPlot_ ? zoomLeft_ : zoomRight_;
    ZoomHistory::Entry entry = history.entries[history.current];
    if (plot == leftPlot_)
      entry.linear = r;
    else
      ZoomRangeStore(entry, r, logPlot_ || screen_.Wide(), screen_.LogBase10());
    ZoomPush(history, entry);
    ZoomApply(zoomPlot_);
    return;
  }
  if (drag == Drag::Peak) {
    PeakWindowShow(true, true);
    const int left = std::max(std::min(a.x(), b.x()), 0), right = std::min(std::max(a.x(), b.x()), plot->width - 1);
    const double scale = screen_.Wide() ? 1.0 : kSvedbergsPerSecond;
    auto& range = peakDlg_->peakRanges[static_cast<size_t>(peakDlg_->peakCount)];
    range = {static_cast<float>(plot->ScreenToDataX(left) / scale),
             static_cast<float>(plot->ScreenToDataX(right) / scale)};
    ++peakDlg_->peakCount;
    PeakBandsDraw(plot);
    plot->update();
    peakDlg_->TableFill();
    return;
  }
  if (drag == Drag::Zero) {
    screen_.ZeroSet(plot->ScreenToDataY(b.y()) + dcdt0Offset_);
    DcdtZeroApply();
    return;
  }
  if (drag == Drag::Average) {
    const int left = std::max(std::min(a.x(), b.x()), 0), right = std::min(std::max(a.x(), b.x()), plot->width - 1);
    screen_.AvgRangeSet(plot->ScreenToDataX(left), plot->ScreenToDataX(right));
    Edit(kAverageFromEdit)->setText(QString::asprintf("%g", screen_.AvgRange()[0]));
    Edit(kAverageToEdit)->setText(QString::asprintf("%g", screen_.AvgRange()[1]));
    if (!screen_.Wide())
      DcdtAveragesCompute();
    else
      WtAvgShow();
    if (!screen_.Wide()) LeftPlotDraw(zoomLeft_.entries[zoomLeft_.current].linear);
    ZoomApply('G');
  }
}

void CdcdtDlg::ZoomStep(bool forward) {
  ZoomHistory& history = zoomPlot_ == 'D' ? zoomLeft_ : zoomRight_;
  if (!(forward ? ZoomForward(history) : ZoomBack(history))) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  ZoomApply(zoomPlot_);
}

void CdcdtDlg::ZoomApply(char which) {
  if (!dataLoaded_) return;
  if (which == 'D') {
    LeftPlotDraw(zoomLeft_.entries[zoomLeft_.current].linear);
    return;
  }
  const ZoomHistory::Entry& entry = zoomRight_.entries[zoomRight_.current];
  if (screen_.Wide())
    WdaPlotDraw(entry.log);
  else
    RightPlotDraw(logPlot_ ? entry.log : entry.linear);
}

void CdcdtDlg::DcdtZeroApply() {
  Edit(kZeroEdit)->setText(QString::asprintf("%g", screen_.Zero()));
  // A new zero moves every curve: plots at their automatic range take the
  // range of the moved curves; a zoom the user chose is kept.
  if (zoomLeft_.current == 0) zoomLeft_.entries[0].linear = PlotRange::ComputeMarker();
  if (zoomRight_.current == 0) zoomRight_.entries[0] = {PlotRange::ComputeMarker(), PlotRange::ComputeMarker()};
  DcdtAveragesCompute();
  LeftPlotDraw(zoomLeft_.entries[zoomLeft_.current].linear);
  ZoomApply('G');
}

void CdcdtDlg::DcdtAveragesCompute() {
  screen_.DcdtAveragesCompute();
  WtAvgShow();
}

void CdcdtDlg::WtAvgShow() {
  SessionLogWrite(true, "dc/dt WtAvg");
  const WtAvgListRows list = screen_.WtAvgList();
  wtAvgList_->clear();
  for (const std::string& row : list.rows) wtAvgList_->addItem(QString::fromStdString(row));
  wtAvgList_->setEnabled(list.enabled);
}

void CdcdtDlg::RadialPointsPanelShow(bool show) {
  const RadialPointList points =
      RadialPointsOf({screen_.Options().WDARadius0, screen_.Options().WDARadius1, screen_.Options().WDARadiusInc});
  RadiusFlags compute;
  std::array<uint8_t, kMaxGridRadii> plot{};
  screen_.RadialPanelCells(points.radii.size(), compute, plot);
  const QRect d = frameGeometry();
  if (show && radialPanel_ != nullptr && RadialPanelShowsRadii(points.radii)) {
    // The same radii: only their choices change, and the panel keeps its
    // size and place until it is placed below (laid out anew, its window
    // would first take its design's size, and the window manager's answer to
    // that can come after the room beside the screen is given back).
    radialPanel_->ChoicesSet(points.radii, compute, plot);
    radialPanel_->ChoicesDraw();
    radialPanel_->show();
    radialPanel_->raise();
  } else {
    CWavelengthPlotSelectDlg::PanelShow(radialPanel_, this, {d.left(), d.bottom() - 30}, show, points.radii, compute,
                                        plot);
  }
  if (!show) {
    // The strip given up to the panel comes back to the plots and the values.
    if (roomBeforeRadialPanel_.isValid()) setGeometry(roomBeforeRadialPanel_);
    roomBeforeRadialPanel_ = QRect();
    return;
  }
  // Beside the screen inside its monitor's work area, moving the screen when
  // it must; placed again on the panel's real frame once that is known.
  WindowPlaceByHand(*radialPanel_, [this] {
    const QRect screenFrame = WindowFrameGeometry(*this);
    const QRect p = WindowFrameGeometry(*radialPanel_);
    const QRect w = screen() != nullptr ? screen()->availableGeometry() : screenFrame;
    const PanelPlace place = RadialPanelPlace(PixelRectOf(screenFrame), PixelRectOf(w), p.width(), p.height());
    if (place.placed) {
      if (place.dialogDx != 0 || place.dialogDy != 0) move(pos() + QPoint(place.dialogDx, place.dialogDy));
      WindowFrameSet(*radialPanel_, QRect(QPoint(place.x, place.y), p.size()));
      return;
    }
    // No room beside the screen, however it moves (a small or scaled screen):
    // left where it was first put, the panel would cover the range boxes, the
    // averages and the end buttons. The screen gives up a strip at the foot
    // instead and scrolls what no longer shows.
    if (!roomBeforeRadialPanel_.isValid()) roomBeforeRadialPanel_ = geometry();
    WindowPlaceOffOwner(*radialPanel_, *this);
  });
}

bool CdcdtDlg::RadialPanelShowsRadii(const std::vector<double>& radii) const {
  const size_t n = static_cast<size_t>(std::max(radialPanel_->radiusCount, 0));
  return radii.size() == n && std::equal(radii.begin(), radii.end(), radialPanel_->radii.begin());
}

void CdcdtDlg::RadialPanelFlagsSet() {
  if (radialPanel_ == nullptr) return;
  const size_t n = static_cast<size_t>(std::max(radialPanel_->radiusCount, 0));
  const std::vector<double> radii(radialPanel_->radii.begin(), radialPanel_->radii.begin() + n);
  RadiusFlags compute;
  std::array<uint8_t, kMaxGridRadii> plot{};
  screen_.RadialPanelCells(n, compute, plot);
  radialPanel_->ChoicesSet(radii, compute, plot);
  // Drawn on the grid as laid out: the panel keeps the room it was given
  // beside the screen, which on a small screen is less than its design.
  radialPanel_->ChoicesDraw();
}

void CdcdtDlg::PeakWindowShow(bool show, bool keep) {
  if (peakDlg_ == nullptr) {
    if (!show) return;
    peakDlg_ = new CPeakIntegrationDlg(*this, this);
    const QRect d = frameGeometry();
    const QRect w = screen() != nullptr ? screen()->availableGeometry() : d;
    const int wavelengthHeight =
        wavelengthPanel_ != nullptr && wavelengthPanel_->isVisible() ? wavelengthPanel_->frameGeometry().height() : 0;
    const PanelPlace place = PeakWindowPlace(PixelRectOf(d), PixelRectOf(w), peakDlg_->frameGeometry().width(),
                                             wavelengthHeight, keep);
    if (place.placed) {
      if (place.dialogDx != 0) move(pos() + QPoint(place.dialogDx, 0));
      peakDlg_->move(place.x, place.y);
    }
    peakDlg_->show();
    CompanionKeepClear(*peakDlg_);
    return;
  }
  if (!show) {
    peakDlg_->hide();
    return;
  }
  peakDlg_->TableFill();
  peakDlg_->show();
  CompanionKeepClear(*peakDlg_);
  peakDlg_->setFocus();
}

void CdcdtDlg::CompanionKeepClear(QWidget& window) {
  std::vector<QWidget*> others;
  for (QWidget* other : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != &window && other->isWindow() && other->isVisible()) others.push_back(other);
  const QRect frame = window.frameGeometry();
  if (std::any_of(others.begin(), others.end(), [&frame](const QWidget* other) {
        return other->frameGeometry().intersects(frame);
      }))
    WindowPlaceOffOwner(window, *this, others);
}

std::vector<std::pair<int32_t, uint16_t>> CdcdtDlg::SelectedWavelengths() const {
  std::vector<std::pair<int32_t, uint16_t>> rows;
  if (screen_.Run() == nullptr) return rows;
  std::vector<ColumnPair> pairs;
  screen_.Run()->WavelengthsFromMask(screen_.WavelengthMask(), pairs);
  for (const ColumnPair& p : pairs) rows.emplace_back(p.column, static_cast<uint16_t>(p.wavelength));
  return rows;
}

void CdcdtDlg::WavelengthPanelShow(bool show) {
  CWavelengthPlotSelectDlg::Attach(wavelengthPanel_, this, screen_.Run().get(), show, &screen_.WavelengthMaskEdited());
}

void CdcdtDlg::OnWavelengthSelectionChanged() {
  const std::string trace =
      QString::asprintf(
          "OnWavelengthSelectionChgd: %d wavelengths selected",
          static_cast<int>(std::count(screen_.WavelengthMask().begin(), screen_.WavelengthMask().end(), true)))
          .toStdString();
  CoreTrace(trace);
  CorePipeSend(trace);
  if (!dataLoaded_ || Busy()) return;
  ZoomReset(zoomLeft_);
  ZoomReset(zoomRight_);
  if (!screen_.Wide()) DcdtAveragesCompute();
  PlotsReset();
}

void CdcdtDlg::OnRadialPointsChanged() {
  if (radialPanel_ == nullptr) return;
  const int n = radialPanel_->radiusCount;
  std::vector<bool> computed(static_cast<size_t>(std::max(n, 0))), plotted(computed.size());
  for (size_t i = 0; i < computed.size(); ++i) {
    computed[i] = radialPanel_->computeFlags[i];
    if (!computed[i]) radialPanel_->plotFlags[i] = 0;
    plotted[i] = (radialPanel_->plotFlags[i] & 1) != 0;
  }
  screen_.RadialPointsSet(computed, plotted);
  if (!dataLoaded_ || !screen_.Wide()) return;
  ZoomReset(zoomRight_);
  WdaPlotDraw(PlotRange::ComputeMarker());
  WtAvgShow();
  resultsChanged_ = true;
}

}  // namespace brunvel
