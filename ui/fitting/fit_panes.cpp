// The plot panes of the fit screen.
#include "ui/fitting/fit_panes.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/run_info.h"
#include "util/fit_pane_scales.h"
#include "util/fit_screen_layout.h"

namespace brunvel {

namespace {

// Paints consecutive runs, one pane each. PlotPanesDraw splits the plot area, clips the painter to
// a pane, then calls PaneDraw for axes and curves and PaneLabelsDraw for the texts, which
// therefore lie on top. PaneDraw takes up to two scans from SeriesOf and maps them with the scales
// of PaneScalesCompute. The data come from shared global tables, some indexed from 0 and others
// from 1, hence the run + 1 in many calls. Stored colours hold red in the low byte, so 0x0000FF is
// red.
QColor FromColorRef(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The fitted points of one plotted scan of a run, 0-based, within the arrays.
struct SeriesPoints {
  int scan = -1;  // 0-based scan in the run data, -1 for none
  int first = 0;
  int last = -1;
};

// Turns the 1-based scan and point limits of the tables into 0-based ones. A scan number outside
// the data leaves scan at -1, which callers test before they index anything. The last point is
// held within both the observed and the calculated arrays: limits 5 and 100 with 80 points per
// scan give 4 to 79, if a curve slot holds that many.
SeriesPoints SeriesOf(int run, int series, const FitRunData& data) {
  SeriesPoints points;
  const int scan = COMMON_UNCLASSIFIED::PLOTSCAN(series + 1, run + 1);
  if (scan < 1 || scan > data.scansPerRun || scan > kMaxScans) return points;
  points.scan = scan - 1;
  points.first = std::max(RUNINFO::NSTART(scan, run + 1) - 1, 0);
  points.last = std::min({RUNINFO::NCUTOFF(scan, run + 1) - 1, data.pointsPerScan - 1, FITPLOTS::kCalcPointsPerSlot - 1});
  return points;
}

// Markers of diameter |size| (a single pixel below 2), filled when size > 0.
void MarkersDraw(QPainter& painter, const std::vector<QPointF>& points, int32_t size, const QColor& colour,
                 const QColor& background) {
  if (points.empty()) return;
  painter.setPen(QPen(colour, 1));
  const int d = std::abs(size);
  if (d < 2) {
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
    return;
  }
  // A negative size gives a hollow marker, which is still filled with the background colour and so
  // covers what lies beneath it.
  painter.setBrush(size > 0 ? colour : background);
  // This is integer division: a diameter of 5 is shifted by 3 pixels and one of 4 by 2.
  const double offset = (d + 1) / 2;
  for (const QPointF& p : points) painter.drawEllipse(QRectF(p.x() - offset, p.y() - offset, d, d));
  painter.setBrush(Qt::NoBrush);
}

// Ticks (style 1) on both edges or grid lines (style 2) with blue labels on white.
void PaneAxesDraw(QPainter& painter, const PaneDrawSettings& settings, const PixelRect& pane, const PaneScales& scales,
                  size_t lastSeries) {
  const FitScreenStyleRecord& style = settings.style;
  const int shortTick = ScaledPixels(10, settings.scale);
  const int longTick = ScaledPixels(16, settings.scale);
  const QFontMetrics metrics = painter.fontMetrics();
  // x and y are the start of the text's baseline. A label that would not fit wholly inside the
  // pane is dropped, not cut; the white box keeps the text readable over grid lines.
  const auto label = [&](const QString& text, int x, int y) {
    const QRect box = metrics.boundingRect(text).translated(x, y);
    if (box.left() < pane.left || box.right() > pane.right || box.top() < pane.top || box.bottom() > pane.bottom) return;
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(QPoint(x, y), text);
  };
  if (style.gridTypeX == 1 || style.gridTypeX == 2) {
    for (const PaneTick& tick : PaneAxisTicks(scales.xMin, scales.xMax, 3)) {
      const int x = static_cast<int>(std::lround(tick.value * scales.xScale + scales.xOffset));
      // Ticks on the edge itself are skipped too, as they would run along the pane's border.
      if (x <= pane.left || x >= pane.right) continue;
      const int length = tick.labelled ? longTick : shortTick;
      painter.setPen(FromColorRef(style.gridTypeX == 2 ? style.axisColor : style.ticksColor));
      if (style.gridTypeX == 2) {
        painter.drawLine(x, pane.top, x, pane.bottom);
      } else {
        painter.drawLine(x, pane.top, x, pane.top + length);
        painter.drawLine(x, pane.bottom, x, pane.bottom - length);
      }
      if (tick.labelled) {
        const QString text = QString::fromStdString(tick.label);
        // The label ends just left of its tick, and its baseline is raised by the descent so that
        // low letters stay clear of the bottom edge.
        label(text, x - metrics.horizontalAdvance(text) - 1, pane.bottom - 2 - metrics.descent());
      }
    }
  }
  if (style.gridTypeY == 1 || style.gridTypeY == 2) {
    // Each series can have its own vertical scale, but there is one set of labels, and it belongs
    // to the last plotted series.
    const double yScale = scales.yScale[lastSeries];
    const double yOffset = scales.yOffset[lastSeries];
    for (const PaneTick& tick : PaneAxisTicks(scales.yMin[lastSeries], scales.yMax[lastSeries], 10)) {
      // The offset is the pixel of value 0: with a scale of -200 and an offset of 300, the value
      // 0.5 falls on pixel 200.
      const int y = static_cast<int>(std::lround(tick.value * yScale + yOffset));
      if (y <= pane.top || y >= pane.bottom) continue;
      const int length = tick.labelled ? longTick : shortTick;
      painter.setPen(FromColorRef(style.gridTypeY == 2 ? style.axisColor : style.ticksColor));
      if (style.gridTypeY == 2) {
        painter.drawLine(pane.left, y, pane.right, y);
      } else {
        painter.drawLine(pane.left, y, pane.left + length, y);
        painter.drawLine(pane.right, y, pane.right - length, y);
      }
      if (tick.labelled) label(QString::fromStdString(tick.label), pane.left + 2, y - metrics.descent() - 1);
    }
  }
}

void PaneDraw(QPainter& painter, const PaneDrawSettings& settings, int run, const PixelRect& pane) {
  const FitRunData data = FitRunDataRegistered;
  if (data.observed == nullptr || data.radii == nullptr || data.pointsPerScan <= 0) return;
  int wavelength = 0;
  // A run with a single wavelength reads index 0. In a multi-wavelength run a negative index means
  // that none is chosen yet, and the pane shows a prompt instead of curves.
  if (FITPLOTS::RunIsMultiWavelength[static_cast<size_t>(run)] != 0) {
    wavelength = FITPLOTS::PlottedWavelength[static_cast<size_t>(run)];
    if (wavelength < 0) {
      const QString text = "Select a wavelength to plot";
      painter.setPen(Qt::black);
      painter.drawText(QPointF((pane.left + pane.right - painter.fontMetrics().horizontalAdvance(text)) / 2.0,
                               (pane.top + pane.bottom) / 2.0),
                       text);
      return;
    }
  }
  if (wavelength >= data.wavelengthsPerScan) return;

  const std::array<SeriesPoints, 2> series{SeriesOf(run, 0, data), SeriesOf(run, 1, data)};
  const auto radius = [&](const SeriesPoints& s, int i) {
    // Radii lie run by run, then scan by scan: with 10 scans per run and 100 points per scan,
    // point 5 of scan 2 in run 1 is (10 + 2) * 100 + 5 = 1205. The size_t cast keeps large
    // products out of int arithmetic.
    return data.radii[(static_cast<size_t>(run) * data.scansPerRun + s.scan) * data.pointsPerScan + i];
  };
  const auto observed = [&](const SeriesPoints& s, int i) {
    // The observed values have a wavelength level between scan and point: with 3 wavelengths,
    // index 1 of the same point is (12 * 3 + 1) * 100 + 5 = 3705.
    return data.observed[((static_cast<size_t>(run) * data.scansPerRun + s.scan) * data.wavelengthsPerScan + wavelength) *
                             data.pointsPerScan +
                         i];
  };

  PaneScaleInput in;
  in.mode = settings.plotMode;
  in.pane = pane;
  in.xMin = static_cast<float>(RUNINFO::RRANGE0(run + 1));
  in.xMax = static_cast<float>(RUNINFO::RRANGE1(run + 1));
  // Without a positive radius range there is nothing to scale, so the pane gets no axes either.
  if (in.xMax <= in.xMin) return;
  for (size_t k = 0; k < series.size(); ++k) {
    // A series without a scan adds no entry, so the scales are packed: if just the second series
    // is plotted, its scale has index 0.
    if (series[k].scan < 0) continue;
    // Each run owns two neighbouring curve slots, so run 3 uses 6 and 7.
    const int slot = 2 * run + static_cast<int>(k);
    in.series.push_back({FITPLOTS::CALCCURVEMIN[static_cast<size_t>(slot)], FITPLOTS::CALCCURVEMAX[static_cast<size_t>(slot)]});
    in.seriesRadii.emplace_back(static_cast<float>(radius(series[k], series[k].first)),
                                static_cast<float>(radius(series[k], series[k].last)));
  }
  if (in.series.empty()) return;
  const PaneScales scales = PaneScalesCompute(in);

  const size_t lastSeries = scales.yScale.size() - 1;
  painter.setPen(QPen(FromColorRef(settings.style.axisColor), 1));
  // Value 0 maps to the offset alone, which makes it the height of the zero line.
  const double zero = scales.yOffset[lastSeries];
  if (zero >= pane.top && zero <= pane.bottom) painter.drawLine(QPointF(pane.left, zero), QPointF(pane.right, zero));
  PaneAxesDraw(painter, settings, pane, scales, lastSeries);

  const FitScreenStyleRecord& style = settings.style;
  // Counts plotted series only, in step with the packed scales; k still selects the curve slot and
  // the colour.
  size_t scaleIndex = 0;
  for (size_t k = 0; k < series.size(); ++k) {
    const SeriesPoints& s = series[k];
    if (s.scan < 0) continue;
    const float yScale = scales.yScale[scaleIndex];
    const float yOffset = scales.yOffset[scaleIndex];
    const float yMin = scales.yMin[scaleIndex];
    const float yMax = scales.yMax[scaleIndex];
    ++scaleIndex;
    const int slot = 2 * run + static_cast<int>(k);
    std::vector<QPointF> obs, res, calc;
    // A range whose last point precedes its first must count as 0, since a negative number cast to
    // size_t would ask for a huge reserve.
    const size_t count = static_cast<size_t>(std::max(0, s.last - s.first + 1));
    obs.reserve(count);
    res.reserve(count);
    calc.reserve(count);
    for (int i = s.first; i <= s.last; ++i) {
      const double x = radius(s, i) * scales.xScale + scales.xOffset;
      const float v = static_cast<float>(observed(s, i));
      const float u = FITPLOTS::CalcCurveValue(slot, i);
      obs.emplace_back(x, v * yScale + yOffset);
      // Residuals share the scale of the data and scatter about the zero line: 0.52 observed
      // against 0.50 calculated is drawn at 0.02.
      res.emplace_back(x, (v - u) * yScale + yOffset);
      calc.emplace_back(x, PaneValueHeld(u, yMin, yMax) * yScale + yOffset);
    }
    // In mode 2 the calculated curve is drawn whatever its flag says, and the markers never are.
    const bool simulation = settings.plotMode == 2;
    if (!simulation && settings.plotFlags[0])
      MarkersDraw(painter, obs, style.fitExpScreenPointSize, FromColorRef(style.obsColor), settings.background);
    if (!simulation && settings.plotFlags[2])
      MarkersDraw(painter, res, style.fitResidScreenPointSize, FromColorRef(style.resColor), settings.background);
    if (settings.plotFlags[1] || simulation) {
      painter.setPen(QPen(FromColorRef(k == 0 ? style.calc0Color : style.calc1Color),
                          std::max(1, k == 0 ? style.calc0Width : style.calc1Width)));
      painter.drawPolyline(calc.data(), static_cast<int>(calc.size()));
    }
  }
}

// Draws text in colour on a background at a top-left corner, clipped to `clip`.
void LabelDraw(QPainter& painter, const QString& text, QPoint at, int32_t colour, int32_t background, const QRect& clip) {
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect box(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
  // The clip set here replaces the pane's clip, so it has to be restored before anything else is
  // drawn.
  painter.save();
  painter.setClipRect(clip);
  painter.fillRect(box, FromColorRef(background));
  painter.setPen(FromColorRef(colour));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter.restore();
}

// The description label at the pane's top left, then the run number and the
// fit statistic at their position codes in the area below it.
void PaneLabelsDraw(QPainter& painter, const PaneDrawSettings& settings, int run, const PixelRect& pane) {
  const FitScreenStyleRecord& style = settings.style;
  const int two = ScaledPixels(2, settings.scale);
  const QFontMetrics metrics = painter.fontMetrics();
  int descriptionHeight = 0;
  if (style.labelPlots) {
    const std::string text =
        PaneDescriptionLabel(RUNINFO::RUNDESCRIPTION(run + 1).view(), RUNINFO::RUNDATE(run + 1).view(),
                             RUNINFO::RUNTIME(run + 1).view());
    if (!text.empty()) {
      LabelDraw(painter, QString::fromStdString(text), QPoint(pane.left + two, pane.top + two), style.descrColor,
                style.descrBkgndColor,
                QRect(QPoint(pane.left + two, pane.top), QPoint(pane.right - two - 1, pane.bottom - 1)));
      descriptionHeight = metrics.height() + two;
    }
  }
  PixelRect area{pane.left + 1, pane.top + 1 + descriptionHeight, pane.right, pane.bottom};
  // With ticks, the area shrinks at top and bottom by the length of a long tick, so the labels
  // stay off the tick marks. Grid lines need no such margin.
  if (style.gridTypeX == 1) {
    area.top += ScaledPixels(16, settings.scale);
    area.bottom -= ScaledPixels(16, settings.scale);
  }
  // Both place calls below share this record, so their order matters: the run number is placed
  // before the statistic.
  PaneLabelSizes placed;
  const QRect clip(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top);
  const auto place = [&](const QString& text, int code, int32_t colour, int32_t background) {
    // No position for a code means that the label is left out.
    const auto at = PaneLabelPosition(code, metrics.horizontalAdvance(text), metrics.height(), area, placed);
    if (at) LabelDraw(painter, text, QPoint(at->first, at->second), colour, background, clip);
  };
  if (style.showCellNumPlots && RUNINFO::NRUNS.load() > 1)
    place(QString::asprintf(" %d ", run + 1), style.cellNumPos, style.cellNumColor, style.cellNumBkgndColor);
  const double statistic = FITPLOTS::RUNFITSTATISTIC[static_cast<size_t>(run)];
  if (style.showCellStatPlots && statistic != NO_VALUE)
    place(QString::asprintf(" %lg ", statistic), style.fitStatPos, style.fitStatColor, style.fitStatBkgndColor);
}

}  // namespace

void PlotPanesDraw(QPainter& painter, const PaneDrawSettings& settings) {
  if (settings.plotMode > 2) return;
  const std::vector<PixelRect> panes = PaneRects(settings.plotArea, settings.panes);
  const int runs = std::min(RUNINFO::NRUNS.load(), kMaxRuns);
  painter.save();
  for (size_t pane = 0; pane < panes.size(); ++pane) {
    // Pane 0 shows firstRun: with firstRun 4, three panes and 6 runs, the panes take runs 4 and 5
    // and the third stays empty.
    const int run = settings.firstRun + static_cast<int>(pane);
    if (run < 0 || run >= runs) continue;
    // Setting a clip replaces the one before it, so no pane is limited by its neighbour's; the
    // final restore brings back the caller's clip.
    painter.setClipRect(QRect(panes[pane].left, panes[pane].top, panes[pane].right - panes[pane].left,
                              panes[pane].bottom - panes[pane].top));
    PaneDraw(painter, settings, run, panes[pane]);
    PaneLabelsDraw(painter, settings, run, panes[pane]);
  }
  painter.restore();
}

}  // namespace brunvel
