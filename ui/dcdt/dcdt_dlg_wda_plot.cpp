// The WDA plot of the dc/dt screen: per plotted radial point the s* gHat and
// s* g curves piece by piece per rotor speed, interpolated onto the log s*
// grid or per scan, their averages over the radii, the hit grid that names
// the scan under the cursor, and the developer's table of the plotted points.
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/wda/wda_settings.h"
#include "screens/dcdt/dcdt_averaging_range.h"
#include "screens/dcdt/dcdt_plot_content.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/panel_placement.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/dcdt/dcdt_plot_parts.h"
#include "ui/dcdt/wda_plot_table_dlg.h"

namespace brunvel {

namespace {

constexpr COLORREF kGAvgColour = 0xFF0000;
constexpr COLORREF kBetweenSpeeds = 0x808080;
// The markers of the WDA radial-point curves, point j taking entry j mod 5.
constexpr std::array<int, 5> kWdaMarkers = {11, 15, 19, 23, 27};

// One curve of the WDA plot; hitIdBase labels its points in the hit grid
// (HitLabel); table: a radial-point piece the plot table lists.
struct WdaCurve {
  std::vector<double> x, y, yError;
  uint32_t colour = 0;
  int marker = 0;
  int hitIdBase = 0;
  bool table = false;
  // An average over the radii (of gHat or of g) and its grid indices.
  bool average = false, gHat = false;
  int gridFirst = 0, gridLast = 0;
};

// The developer's trace of a drawn average and of the first points of the last one.
void WdaAverageTrace(const WdaCurve& c, const CPlotWindow& plot) {
  CoreTrace(
      fmt::sprintf("\nReplotWide1: %s avg: %d pts (iGridMax = %d iGridMin = %d) color=%06X x=(%f - %f)  "
                   "y=(%f - %f)",
                   c.gHat ? "gHat" : "g", static_cast<int>(c.x.size()), c.gridLast, c.gridFirst, c.colour, plot.xMin,
                   plot.xMax, plot.yMin, plot.yMax));
}

void WdaAverageFirstPointsTrace(const WdaCurve& c) {
  std::string line = "  Inital points:";
  for (size_t i = 0; i < std::min<size_t>(c.x.size(), 5); ++i) line += fmt::sprintf(" (%f, %f)", c.x[i], c.y[i]);
  CoreTrace(line);
}

// Index ranges [first, last] (zero-based) of one radial point's curve per
// rotor speed, with the grey pieces between speeds of the interpolated grid.
struct SpeedPiece {
  int first, last;
  uint32_t colour;
  bool speed;  // false: the grey gap between two speeds
};

}  // namespace

void CdcdtDlg::WdaPlotDraw(const PlotRange& wanted, bool storeRange) {
  // The plot is always drawn whole, for every selected wavelength.
  CorePipeSend("ReplotWide: scaleOnly=0 iWavelengthToPlot=-1");
  // Every way out of the drawing tells the display program that it is done.
  struct ExitTrace {
    ~ExitTrace() { CorePipeSend("Exit ReplotWide"); }
  } exitTrace;
  const int nR = DCDT::nRadialPoints;
  const auto& plotBits = radialOptions_.plotBits[0];
  // A radius the last WDA left out (before the meniscus or past the base) has
  // no curves: what its arrays hold is not its own.
  const auto plotted = [this, &plotBits](int j) {
    const size_t k = static_cast<size_t>(j);
    return k < plotBits.size() && plotBits[k] && !(k < radialInvalid_.size() && radialInvalid_[k]);
  };
  bool anyPlotted = false;
  for (int j = 0; j < nR; ++j) anyPlotted = anyPlotted || plotted(j);
  std::vector<bool> chosen(static_cast<size_t>(std::max(nR, 0)));
  for (int j = 0; j < nR; ++j) chosen[static_cast<size_t>(j)] = plotted(j);
  WdaPlottedRadiiWrite(chosen);
  curveHitGrid_.Clear();
  if (!anyPlotted) {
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
  std::vector<int> columns;
  SelectedColumns(columns);
  std::vector<WdaCurve> curves;
  RangeFinder finder;
  rightCurveX_.clear();
  rightCurveY_.clear();
  const int nSpeeds = std::min<int>(static_cast<int>(speedGroups_.size()), WDA_ANALYSIS::kMaxSpeeds);
  // Uninterpolated curves run over the taken scans, a speed's scans in one piece.
  std::vector<GridIndexRange> speedScans;
  for (int s = 0, first = 0; s < nSpeeds; ++s) {
    speedScans.push_back({first, std::min(first + speedGroups_[static_cast<size_t>(s)].scans, numScansTaken_) - 1});
    first += speedGroups_[static_cast<size_t>(s)].scans;
  }
  for (const int w : columns) {
    for (int j = 0; j < nR; ++j) {
      if (!plotted(j)) continue;
      const int gridFirst = WDA_ANALYSIS::iGrid0(j + 1), gridLast = WDA_ANALYSIS::iGrid1(j + 1);
      if (gridFirst <= 0 || gridLast <= 0 || gridFirst > gridLast) continue;
      // x on the log axis, the two curves and the part of them that holds data.
      std::vector<double> x;
      double *sxGHat = nullptr, *sxG = nullptr;
      int first = 0, last = -1;
      std::vector<SpeedPiece> pieces;
      if (interpolate_) {
        double* lnGrid = nullptr;
        SStarGridXGGridGet(w, j, lnGrid, sxGHat, sxG);
        if (lnGrid == nullptr) continue;
        first = gridFirst - 1;
        last = gridLast - 1;
        x.resize(static_cast<size_t>(last + 1));
        for (int i = 0; i <= last; ++i) x[static_cast<size_t>(i)] = LnSStarToLogAxis(lnGrid[i], logBase10_);
        int previousLast = -1;
        for (int s = 0; s < nSpeeds; ++s) {
          const int a = WDA_ANALYSIS::speedGridRange(1, s + 1, j + 1),
                    b = WDA_ANALYSIS::speedGridRange(2, s + 1, j + 1);
          if (a <= 0 || b <= 0) continue;
          if (previousLast >= 0 && a - 2 > previousLast)
            pieces.push_back({previousLast + 1, a - 2, kBetweenSpeeds, false});
          pieces.push_back({a - 1, b - 1, static_cast<uint32_t>(thePreferences.plotColours[s % 20]), true});
          previousLast = b - 1;
        }
      } else {
        int32_t status = 0;
        double* sStar = nullptr;
        SStarGet(j, status, sStar);
        SStarXGHatGet(w, j, sxGHat, sxG);
        if (sStar == nullptr || numScansTaken_ < 1) continue;
        last = numScansTaken_ - 1;
        x.resize(static_cast<size_t>(numScansTaken_));
        // A scan whose s* is not positive has no place on the log axis: (0, 0).
        for (int i = 0; i <= last; ++i)
          x[static_cast<size_t>(i)] = sStar[i] > 0 ? SStarToLogAxis(sStar[i], logBase10_) : 0;
        for (int s = 0; s < nSpeeds; ++s)
          if (speedScans[static_cast<size_t>(s)].Count() > 0)
            pieces.push_back({speedScans[static_cast<size_t>(s)].first, speedScans[static_cast<size_t>(s)].last,
                              static_cast<uint32_t>(thePreferences.plotColours[s % 20]), true});
      }
      const int marker = kWdaMarkers[static_cast<size_t>(j) % kWdaMarkers.size()];
      for (const auto& [values, bit] : {std::pair{sxGHat, 1}, std::pair{sxG, 2}}) {
        if (values == nullptr || (gPlotShow_ & bit) == 0) continue;
        // Clang 14 cannot capture a structured binding: the lambda takes a named copy.
        const auto yAt = [&, curve = values](int i) { return x[static_cast<size_t>(i)] == 0 ? 0.0 : curve[i]; };
        for (int i = first; i <= last; ++i)
          if (x[static_cast<size_t>(i)] != 0) finder.Add(x[static_cast<size_t>(i)], yAt(i));
        if ((wdaPlotShow_ & 1) == 0) continue;
        for (const SpeedPiece& piece : pieces) {
          // A scan with no place on the log axis ends the curve and the next
          // placed scan starts another: a line drawn through it would cut
          // across the plot to the axis origin.
          const auto placed = [&](int i) { return interpolate_ || x[static_cast<size_t>(i)] != 0; };
          const int end = std::min(piece.last, last);
          for (int start = std::max(piece.first, first); start <= end;) {
            if (!placed(start)) {
              ++start;
              continue;
            }
            WdaCurve c;
            c.colour = piece.colour;
            c.marker = marker;
            c.table = piece.speed;
            // Per scan, point i of a curve is the taken scan start + i.
            c.hitIdBase = interpolate_ ? 0 : -start - 1;
            for (; start <= end && placed(start); ++start) {
              c.x.push_back(x[static_cast<size_t>(start)]);
              c.y.push_back(yAt(start));
            }
            curves.push_back(std::move(c));
          }
        }
      }
    }
    if ((wdaPlotShow_ & 2) == 0 || !interpolate_) continue;
    RadiiAverages avg;
    avg.Compute(w);
    if (avg.last < avg.first) continue;
    const uint32_t gHatColour =
        cellData_->IsMultiWavelength() ? static_cast<uint32_t>(radialOptions_.wavelengthColours[w % 10]) : 0u;
    for (const auto& [values, errors, colour, bit] :
         {std::tuple{&avg.sxGHat, &avg.semSxGHat, gHatColour, 1}, std::tuple{&avg.sxG, &avg.semSxG, kGAvgColour, 2}}) {
      if ((gPlotShow_ & bit) == 0) continue;
      WdaCurve c;
      c.colour = colour;
      c.marker = 29;
      c.average = true;
      c.gHat = bit == 1;
      c.gridFirst = avg.first;
      c.gridLast = avg.last;
      for (int i = avg.first; i <= avg.last; ++i) {
        c.x.push_back(LnSStarToLogAxis(DCDT::sStarLogGrid(i), logBase10_));
        c.y.push_back((*values)[static_cast<size_t>(i - 1)]);
        c.yError.push_back((*errors)[static_cast<size_t>(i - 1)]);
      }
      finder.Add(c.x, c.y);
      if (bit == 1 && rightCurveX_.empty()) {
        rightCurveX_ = c.x;
        rightCurveY_ = c.y;
      }
      curves.push_back(std::move(c));
    }
  }
  // The first entry always takes the range of what is drawn now.
  const bool automatic = wanted.IsComputeMarker() || zoomRight_.current == 0;
  const PlotRange range = automatic ? finder.range : wanted;
  if (automatic && storeRange) ZoomRangeStore(zoomRight_.entries[zoomRight_.current], range, true, logBase10_);
  AxesDraw(rightPlot_, range, 1.0,
           QString::fromStdString(SStarAxisTitle(flotation_ != 0, true, DecadeAxis(), logBase10_)),
           QString::fromStdString(GPlotYTitle(gPlotShow_, true)));
  // AxesDraw may have attached the plot again at a new size.
  curveHitGrid_.Reset(rightPlot_->width, rightPlot_->height);
  // No wavelength chosen leaves the plot empty: every drawing of it says what to do.
  if (columns.empty()) {
    PlotAnnotation note;
    note.text = "Choose one or more wavelengths to display.";
    note.alignment = 34;
    note.x = 10;
    note.y = 10;
    rightPlot_->AnnotationAdd(note);
  }
  const bool tableShown = wdaTableDlg_ != nullptr && wdaTableDlg_->isVisible();
  const WdaCurve* lastAverage = nullptr;
  for (const WdaCurve& c : curves) {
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
      curveHitGrid_.Mark(point.x(), point.y(), HitLabel(c.hitIdBase, static_cast<int>(i), scanNumbers_));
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
  if ((wdaPlotShow_ & 2) != 0 && !interpolate_) {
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
    const PanelPlace place = PeakWindowPlace({d.left(), d.top(), d.left() + d.width(), d.top() + d.height()},
                                             {w.left(), w.top(), w.left() + w.width(), w.top() + w.height()},
                                             wdaTableDlg_->frameGeometry().width(), panelHeight, false);
    if (place.placed) {
      if (place.dialogDx != 0) move(pos() + QPoint(place.dialogDx, 0));
      wdaTableDlg_->move(place.x, place.y);
    }
  }
  wdaTableDlg_->setVisible(show);
}

}  // namespace brunvel
