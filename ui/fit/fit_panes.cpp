// The plot panes of the fit screen.
#include "ui/fit/fit_panes.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/cell_scan_data.h"
#include "screens/fit/fit_pane_scales.h"
#include "screens/fit/fit_screen_layout.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/plot/layer_raster.h"
#include "ui/fit/fit_pane_fonts.h"
#include "ui/fit/fit_screen_shared.h"

namespace brunvel {

namespace {

using fit_screen::FromColorRef;

// The plot window's pen styles: 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, else solid.
Qt::PenStyle QtPenStyle(int32_t style) {
  switch (style) {
    case plot::kPenDash: return Qt::DashLine;
    case plot::kPenDot: return Qt::DotLine;
    case plot::kPenDashDot: return Qt::DashDotLine;
    case plot::kPenDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

// Markers of diameter |size| (a single pixel below 2), filled when size > 0.
void MarkersDraw(QPainter& painter, const std::vector<QPointF>& points, int32_t size, const QColor& colour,
                 const QColor& background) {
  if (points.empty()) return;
  painter.setPen(QPen(colour, 1));
  const int d = std::abs(size);
  // Sizes 0, 1 and -1 all end here, so a size of 0 still shows the points as single pixels.
  if (d < 2) {
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
    return;
  }
  // Hollow markers are filled with the background colour and not left open, so they hide the lines
  // and markers drawn before them.
  painter.setBrush(size > 0 ? colour : background);
  // The division is between integers: a diameter of 5 gives an offset of 3 and a circle from p-3
  // to p+2, while 4 gives 2 and a circle from p-2 to p+2.
  const double offset = (d + 1) / 2;
  for (const QPointF& p : points) painter.drawEllipse(QRectF(p.x() - offset, p.y() - offset, d, d));
  // The brush is reset so that shapes drawn later with this painter are not filled by accident.
  painter.setBrush(Qt::NoBrush);
}

// Ticks (style 1) on both edges or grid lines (style 2) with blue labels on white.
// The run's description label, empty when the style shows none.
std::string DescriptionLabel(const PaneDrawSettings& settings, const FitRunPlot& plot) {
  return settings.style.labelPlots ? plot.descriptionLabel : std::string();
}

// The height the description label takes at the pane's top (0 without one).
int DescriptionHeight(const QPainter& painter, const PaneDrawSettings& settings, const FitRunPlot* plot) {
  if (plot == nullptr || DescriptionLabel(settings, *plot).empty()) return 0;
  // One line of text plus the gap that PaneLabelsDraw leaves above it. CornerLabelsPlace computes
  // the same height for itself, so the two must change together.
  return painter.fontMetrics().height() + ScaledPixels(2, settings.scale);
}

// Ticks at the top edge start below the description label of the pane's run (none: no label).
// Labels stand where they show whole: clear of one another and of the pane's
// run number and fit statistic (`clearOf`), in the pane below its
// description; each axis labels as few ticks as leave every label room.
// Adds the boxes of the labels drawn to `labels`.
void PaneAxesDraw(QPainter& painter, const PaneDrawSettings& settings, const PixelRect& pane, const PaneScales& scales,
                  size_t lastSeries, const FitRunPlot* plot, const std::vector<QRect>& clearOf,
                  std::vector<QRect>& labels) {
  // Measured before the axis font is set below, because the description is drawn in the painter's
  // own font.
  const int top = pane.top + DescriptionHeight(painter, settings, plot);
  const FitScreenStyleRecord& style = settings.style;
  const int xStyle = settings.xAxisStyle;
  const int yStyle = settings.yAxisStyle;
  const int shortTick = ScaledPixels(10, settings.scale);
  const int longTick = ScaledPixels(16, settings.scale);
  painter.save();
  painter.setFont(AxisLabelFont(painter.font(), settings.scale));
  const QFontMetrics metrics = painter.fontMetrics();
  // `labels` gathers the boxes of several panes; only those added from here on belong to this pane
  // and need comparing.
  const size_t firstLabel = labels.size();
  const auto label = [&](const QString& text, int x, int y) {
    // The bounding rectangle is relative to the start of the baseline, so shifting it by the
    // drawing point gives the box the glyphs take on the pane. A label that fails one of the tests
    // is dropped, but its tick or grid line stays.
    const QRect box = metrics.boundingRect(text).translated(x, y);
    if (box.left() < pane.left || box.right() > pane.right || box.top() < top || box.bottom() > pane.bottom) return;
    const auto covers = [&box](const QRect& other) { return other.intersects(box); };
    if (std::any_of(labels.begin() + static_cast<std::ptrdiff_t>(firstLabel), labels.end(), covers) ||
        std::any_of(clearOf.begin(), clearOf.end(), covers))
      return;
    // The white box hides the tick or grid line behind the text. It is recorded afterwards, so
    // later labels of this pane avoid it.
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(QPoint(x, y), text);
    labels.push_back(box);
  };
  // Along the x axis a label needs its width and a space's; along the y axis a line of text.
  const double space = metrics.horizontalAdvance(QStringLiteral("  "));
  const auto widthNeeded = [&](const std::string& text) {
    return metrics.boundingRect(QString::fromStdString(text)).width() + space;
  };
  const auto heightNeeded = [&](const std::string&) { return static_cast<double>(metrics.height() + 2); };
  if (xStyle == 1 || xStyle == 2) {
    for (const PaneTick& tick : PaneAxisTicks(scales.xMin, scales.xMax, 3, scales.xScale, widthNeeded)) {
      const int x = static_cast<int>(std::lround(tick.value * scales.xScale + scales.xOffset));
      // A tick that falls exactly on the pane's edge is left out together with its label, as it
      // would run along the border.
      if (x <= pane.left || x >= pane.right) continue;
      const int length = tick.labelled ? longTick : shortTick;
      // The pen is set anew for each tick because drawing a label leaves the blue text pen behind.
      painter.setPen(FromColorRef(xStyle == 2 ? style.axisColor : style.ticksColor));
      if (xStyle == 2) {
        painter.drawLine(x, pane.top, x, pane.bottom);
      } else {
        // Ticks at the upper edge start at `top`, below the description, whereas grid lines run
        // the pane's full height behind it.
        painter.drawLine(x, top, x, top + length);
        painter.drawLine(x, pane.bottom, x, pane.bottom - length);
      }
      if (tick.labelled) {
        const QString text = QString::fromStdString(tick.label);
        // The text ends just left of its line: at x = 200 with an advance of 30 it starts at 169.
        // The baseline is raised by the descent so that no letter reaches below the pane.
        label(text, x - metrics.horizontalAdvance(text) - 1, pane.bottom - 2 - metrics.descent());
      }
    }
  }
  // The y labels come after the x labels, so where the two axes meet in the lower left corner it
  // is the y label that gives way.
  if (yStyle == 1 || yStyle == 2) {
    // The axis can show one scale only, and it is the last series' one; other series may be drawn
    // on scales of their own.
    const double yScale = scales.yScale[lastSeries];
    const double yOffset = scales.yOffset[lastSeries];
    for (const PaneTick& tick :
         PaneAxisTicks(scales.yMin[lastSeries], scales.yMax[lastSeries], 10, yScale, heightNeeded)) {
      const int y = static_cast<int>(std::lround(tick.value * yScale + yOffset));
      if (y <= pane.top || y >= pane.bottom) continue;
      const int length = tick.labelled ? longTick : shortTick;
      painter.setPen(FromColorRef(yStyle == 2 ? style.axisColor : style.ticksColor));
      if (yStyle == 2) {
        painter.drawLine(pane.left, y, pane.right, y);
      } else {
        painter.drawLine(pane.left, y, pane.left + length, y);
        painter.drawLine(pane.right, y, pane.right - length, y);
      }
      // The baseline lies the descent and one pixel above the line, so the number stands on its
      // tick or grid line without touching it.
      if (tick.labelled) label(QString::fromStdString(tick.label), pane.left + 2, y - metrics.descent() - 1);
    }
  }
  painter.restore();
}

// Draws one run back to front: zero line, axes, then per series the observed points, the residuals
// and the calculated curve. The caller must have set the clip to the pane, since points outside it
// are not filtered here.
void PaneDraw(QPainter& painter, const PaneDrawSettings& settings, const FitRunPlot& plot, const PixelRect& pane,
              const std::vector<QRect>& clearOf, std::vector<QRect>& labels) {
  const bool simulation = settings.plotMode == 2;
  if (plot.content == FitPaneContent::WavelengthWanted) {
    const QString text = "Select a wavelength to plot";
    painter.setPen(Qt::black);
    painter.drawText(QPointF((pane.left + pane.right - painter.fontMetrics().horizontalAdvance(text)) / 2.0,
                             (pane.top + pane.bottom) / 2.0),
                     text);
    return;
  }
  if (plot.content != FitPaneContent::Curves) return;

  PaneScaleInput in;
  in.mode = settings.plotMode;
  in.pane = pane;
  in.xMin = plot.xMin;
  in.xMax = plot.xMax;
  // The scales come back in this order, so index k below means the same series in both. A plot
  // with curves needs at least one series, and each series at least one radius, because front()
  // and back() are taken unchecked.
  for (const FitPaneSeries& series : plot.series) {
    in.series.push_back(series.range);
    in.seriesRadii.emplace_back(static_cast<float>(series.radii.front()), static_cast<float>(series.radii.back()));
  }
  const PaneScales scales = PaneScalesCompute(in);

  const size_t lastSeries = scales.yScale.size() - 1;
  painter.setPen(QPen(FromColorRef(settings.style.axisColor), 1));
  // A value of 0 maps to the offset itself, so the offset is the height of the zero line; the line
  // is left out when it falls outside the pane.
  const double zero = scales.yOffset[lastSeries];
  if (zero >= pane.top && zero <= pane.bottom) painter.drawLine(QPointF(pane.left, zero), QPointF(pane.right, zero));
  PaneAxesDraw(painter, settings, pane, scales, lastSeries, &plot, clearOf, labels);

  const FitScreenStyleRecord& style = settings.style;
  for (size_t k = 0; k < plot.series.size(); ++k) {
    const FitPaneSeries& s = plot.series[k];
    const float yScale = scales.yScale[k];
    const float yOffset = scales.yOffset[k];
    const float yMin = scales.yMin[k];
    const float yMax = scales.yMax[k];
    std::vector<QPointF> obs, res, calc;
    const size_t count = s.radii.size();
    obs.reserve(count);
    res.reserve(count);
    calc.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const double x = s.radii[i] * scales.xScale + scales.xOffset;
      const float v = s.observed[i];
      const float u = s.calculated[i];
      obs.emplace_back(x, v * yScale + yOffset);
      // The residual is observed minus calculated on the same scale as the data: 1.20 against 1.15
      // gives 0.05, drawn close to the zero line.
      res.emplace_back(x, (v - u) * yScale + yOffset);
      // Only the calculated value goes through PaneValueHeld with the series' range; observed and
      // residual points beyond the pane are cut off by the clip.
      calc.emplace_back(x, PaneValueHeld(u, yMin, yMax) * yScale + yOffset);
    }
    // The flags are 0 for observed, 1 for calculated and 2 for residual. A simulation has no
    // measured data to show, so it skips both kinds of markers whatever the flags say.
    if (!simulation && settings.plotFlags[0])
      MarkersDraw(painter, obs, style.fitExpScreenPointSize, FromColorRef(style.obsColor), settings.background);
    if (!simulation && settings.plotFlags[2])
      MarkersDraw(painter, res, style.fitResidScreenPointSize, FromColorRef(style.resColor), settings.background);
    // In a simulation the calculated curve is drawn even when its flag is off, as the pane would
    // otherwise stay empty.
    if (settings.plotFlags[1] || simulation) {
      painter.setPen(QPen(FromColorRef(s.slot == 0 ? style.calc0Color : style.calc1Color),
                          std::max(1, s.slot == 0 ? style.calc0Width : style.calc1Width)));
      painter.drawPolyline(calc.data(), static_cast<int>(calc.size()));
    }
  }
}

// Draws text in colour on a background at a top-left corner, clipped to `clip`.
void LabelDraw(QPainter& painter, const QString& text, QPoint at, int32_t colour, int32_t background, const QRect& clip) {
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect box(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
  // Setting the clip replaces the pane's clip and does not intersect with it, so the painter's
  // state is saved and restored around the label.
  painter.save();
  painter.setClipRect(clip);
  painter.fillRect(box, FromColorRef(background));
  painter.setPen(FromColorRef(colour));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter.restore();
}

// A run number or fit statistic label and where it stands.
struct CornerLabel {
  QString text;
  // Used twice: as an obstacle that the axis labels avoid, and as the place where PaneLabelsDraw
  // later writes the text.
  QRect box;
  int32_t colour = 0;
  int32_t background = 0;
};

// The run number and the fit statistic at their position codes in the area
// below the description label, in the painter's font.
std::vector<CornerLabel> CornerLabelsPlace(const QFontMetrics& metrics, const PaneDrawSettings& settings,
                                           const FitPlotSnapshot& plots, int run, const PixelRect& pane,
                                           bool selected) {
  const FitScreenStyleRecord& style = settings.style;
  const FitRunPlot& plot = plots.runs[static_cast<size_t>(run)];
  const int two = ScaledPixels(2, settings.scale);
  const int descriptionHeight = DescriptionLabel(settings, plot).empty() ? 0 : metrics.height() + two;
  PixelRect area{pane.left + 1, pane.top + 1 + descriptionHeight, pane.right, pane.bottom};
  // With ticks on the x axis both edges give up the length of a long tick, so a corner label does
  // not cover the ticks. The 16 must match the long tick in PaneAxesDraw.
  if (settings.xAxisStyle == 1) {
    area.top += ScaledPixels(16, settings.scale);
    area.bottom -= ScaledPixels(16, settings.scale);
  }
  PaneLabelSizes placed;
  // The selected pane of a multi-wavelength run marks its labels.
  const bool marked = selected && plot.multiWavelength;
  std::vector<CornerLabel> labels;
  const auto place = [&](const QString& text, int code, int32_t colour, int32_t background) {
    // In a colour reference red is the lowest byte, so this is red 128, green 255, blue 255: a
    // light cyan in place of the background set in the style.
    if (marked) background = 128 | (255 << 8) | (255 << 16);
    const int width = metrics.horizontalAdvance(text);
    const auto at = PaneLabelPosition(code, width, metrics.height(), area, placed);
    // Without a position the label is left out altogether: it is neither drawn nor kept clear of
    // by the axis labels.
    if (at) labels.push_back({text, QRect(QPoint(at->first, at->second), QSize(width, metrics.height())), colour, background});
  };
  // A single run needs no number to tell it apart. Runs count from 0 in the code and from 1 on the
  // screen, so run 0 is labelled 1.
  if (style.showCellNumPlots && plots.runCount > 1)
    place(QString::asprintf(" %d ", run + 1), style.cellNumPos, style.cellNumColor, style.cellNumBkgndColor);
  const double statistic = plot.fitStatistic;
  // NO_VALUE marks a run without a statistic. The format keeps six significant digits, so
  // 0.012345678 is shown as 0.0123457.
  if (style.showCellStatPlots && statistic != NO_VALUE)
    place(QString::asprintf(" %lg ", statistic), style.fitStatPos, style.fitStatColor, style.fitStatBkgndColor);
  return labels;
}

// The description label at the pane's top left, then the run number and the
// fit statistic where they were placed.
void PaneLabelsDraw(QPainter& painter, const PaneDrawSettings& settings, const FitRunPlot& plot, const PixelRect& pane,
                    const std::vector<CornerLabel>& corners) {
  const FitScreenStyleRecord& style = settings.style;
  const int two = ScaledPixels(2, settings.scale);
  const std::string text = DescriptionLabel(settings, plot);
  // The clip ends short of the pane's right edge, so a long description is cut there. A rectangle
  // built from two corner points includes the second one, hence the -1 on both coordinates.
  if (!text.empty())
    LabelDraw(painter, QString::fromStdString(text), QPoint(pane.left + two, pane.top + two), style.descrColor,
              style.descrBkgndColor, QRect(QPoint(pane.left + two, pane.top), QPoint(pane.right - two - 1, pane.bottom - 1)));
  const QRect clip(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top);
  for (const CornerLabel& label : corners)
    LabelDraw(painter, label.text, label.box.topLeft(), label.colour, label.background, clip);
}

// Mode 3: the equilibrium calculator's n-mer tables of a run against the
// n-mer number, the first as markers, the second (cumulative) as a line.
void NmerPaneDraw(QPainter& painter, const PaneDrawSettings& settings, const FitRunPlot& plot, const PixelRect& pane,
                  const std::vector<QRect>& clearOf, std::vector<QRect>& labels) {
  const int count = static_cast<int>(plot.nmers.size());
  // With a single entry the axis would run from 1 to 1 and have no width to scale.
  if (count < 2) return;
  PaneScaleInput in;
  in.mode = 3;
  in.pane = pane;
  in.xMin = 1.0f;
  in.xMax = static_cast<float>(count);
  // Series 0 scales the markers and series 1 the cumulative line; the zero line and the axis
  // labels below follow series 1, so the markers' heights are not read from the axis.
  in.series = {plot.nmerRanges[0], plot.nmerRanges[1]};
  const PaneScales scales = PaneScalesCompute(in);
  painter.setPen(QPen(FromColorRef(settings.style.axisColor), 1));
  const double zero = scales.yOffset[1];
  if (zero >= pane.top && zero <= pane.bottom) painter.drawLine(QPointF(pane.left, zero), QPointF(pane.right, zero));
  PaneAxesDraw(painter, settings, pane, scales, 1, &plot, clearOf, labels);

  std::vector<QPointF> markers, line;
  markers.reserve(static_cast<size_t>(count));
  line.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Table entry i belongs to the number i + 1, which matches the axis running from 1 to `count`.
    // The cumulative table is read with the same index and must be at least as long as the first.
    const double x = (i + 1) * scales.xScale + scales.xOffset;
    const auto at = static_cast<size_t>(i);
    markers.emplace_back(x, plot.nmers[at] * scales.yScale[0] + scales.yOffset[0]);
    line.emplace_back(x, PaneValueHeld(plot.cumulative[at], scales.yMin[1], scales.yMax[1]) * scales.yScale[1] +
                             scales.yOffset[1]);
  }
  const FitScreenStyleRecord& style = settings.style;
  if (settings.plotFlags[0])
    MarkersDraw(painter, markers, style.fitExpScreenPointSize, FromColorRef(style.obsColor), settings.background);
  if (settings.plotFlags[1]) {
    painter.setPen(QPen(FromColorRef(style.eqCalcColor), 1));
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  }
}

// One annotation at the pane's origin plus its offsets and `offset`: a text
// with line breaks is a block; a single line is a legend entry with its
// bullet (filled while its curve shows), whose box joins `boxes`, and a line
// sample in the curve's style.
void PlotAnnotationDraw(QPainter& painter, const FitKineticLegend& entry, const PixelRect& pane, const PixelRect& pane0,
                        QPoint offset, const PaneDrawSettings& settings, std::vector<QRect>& boxes) {
  const QString text = QString::fromStdU16String(entry.text);
  const QFontMetrics metrics = painter.fontMetrics();
  const bool block = text.contains("\r\n");
  const QStringList lines = text.split("\r\n");
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = metrics.height() * static_cast<int>(lines.size());
  // The position counts from the origin of `pane`, while the size handed over is that of `pane0`;
  // KineticPaneDraw passes the same pane for both.
  const auto [x, y] = AnnotationPlace(entry.alignment, pane.left + entry.x + offset.x(), pane.top + entry.y + offset.y(),
                                      width, height, pane0.right - pane0.left, pane0.bottom - pane0.top);
  const QColor ink = FromColorRef(entry.textColour);
  const QColor back = FromColorRef(entry.backColour);
  if (block) {
    const QRect area(x, y, width, height);
    painter.fillRect(area, back);
    painter.setPen(ink);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.join('\n'));
    return;
  }
  const int curve = entry.identifier;
  // An identifier outside 0 to kMaxSpecies - 1 belongs to no curve that can be switched off, so
  // its bullet is filled. The range test comes first because it guards the array access.
  const bool shown = curve < 0 || curve >= kMaxSpecies || settings.curveVisible[static_cast<size_t>(curve)] != 0;
  const QRect bullet(x, y, 10, 16);
  // Text blocks return before this, so a position in `boxes` counts the single-line entries and
  // not all the legends.
  boxes.push_back(bullet);
  painter.setPen(ink);
  // The glyph may use 4 pixels more than the bullet's recorded box, so a wide font does not cut it
  // off.
  painter.drawText(bullet.adjusted(0, 0, 4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   shown ? QString(QChar(0x25CF)) : QString(QChar(0x25CB)));
  const QRect label(x + 20, y, metrics.horizontalAdvance(text), metrics.height());
  painter.fillRect(label, back);
  painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
  // A negative pen style means an entry without a line sample. Style 0 is drawn solid and 3 wide,
  // the others 1 wide.
  if (entry.penStyle >= 0) {
    painter.setPen(QPen(FromColorRef(entry.colour), entry.penStyle == 0 ? 3 : 1, QtPenStyle(entry.penStyle)));
    const int start = x + 3 + entry.sampleOffset;
    painter.drawLine(start, y + 9, start + entry.sampleLength, y + 9);
  }
}

// Mode 4: the kinetic calculator's curves over time, each held inside the
// pane, with circles at its points, then the legend placed clear of them.
// Every curve is drawn on the one scale its axis shows (the union of all the
// curves' ranges): a curve on a scale of its own would stand at heights the
// axis does not give.
void KineticPaneDraw(QPainter& painter, const PaneDrawSettings& settings, const FitKineticCourse& course,
                     const PixelRect& pane, std::vector<QRect>& boxes, std::vector<QRect>& labels) {
  const int n = course.points;
  const int curves = std::min(course.species, kMaxSpecies);
  std::vector<std::pair<int, int>> inside;
  // Curves need two points and a time span above zero to be scaled. When that fails only they and
  // the axes are skipped; the legend below is still drawn.
  if (n >= 2 && curves > 0 && !course.times.empty() && !course.values.empty() && course.times[n - 1] > course.times[0]) {
    PaneScaleInput in;
    in.mode = 4;
    in.pane = pane;
    in.xMin = static_cast<float>(course.times[0]);
    in.xMax = static_cast<float>(course.times[n - 1]);
    for (int w = 0; w < curves; ++w) {
      // The values lie curve after curve, n to each: with 100 points, curve 2 starts at index 200.
      // Hidden curves contribute their range too, so switching one off does not rescale the
      // others.
      const double* values = course.values.data() + static_cast<size_t>(w) * n;
      const auto [low, high] = std::minmax_element(values, values + n);
      in.series.push_back({static_cast<float>(*low), static_cast<float>(*high)});
    }
    const PaneScales scales = PaneScalesCompute(in);
    const size_t last = scales.yScale.size() - 1;
    painter.setPen(QPen(FromColorRef(settings.style.axisColor), 1));
    const double zero = scales.yOffset[last];
    if (zero >= pane.top && zero <= pane.bottom) painter.drawLine(QPointF(pane.left, zero), QPointF(pane.right, zero));
    // This mode has no description and no corner labels, so no run and no boxes to avoid are
    // passed.
    PaneAxesDraw(painter, settings, pane, scales, last, nullptr, {}, labels);

    const int32_t size = settings.style.fitExpScreenPointSize;
    const int radius = std::abs(size);
    std::vector<QPointF> points(static_cast<size_t>(n));
    for (int w = 0; w < curves; ++w) {
      if (settings.curveVisible[static_cast<size_t>(w)] == 0) continue;
      const double* values = course.values.data() + static_cast<size_t>(w) * n;
      for (int i = 0; i < n; ++i) {
        const double x = course.times[i] * scales.xScale + scales.xOffset;
        // A value beyond the scale is held at the pane's edge, so the curve runs along the border
        // there instead of leaving the pane.
        const double y = std::clamp(values[i] * scales.yScale[last] + scales.yOffset[last],
                                    static_cast<double>(pane.top), static_cast<double>(pane.bottom));
        points[static_cast<size_t>(i)] = QPointF(x, y);
        // Gathers where the visible curves run, after holding them inside the pane, so that the
        // legend can be placed away from them. Hidden curves leave no points here and do not push
        // the legend aside.
        if (x >= pane.left && x <= pane.right) inside.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
      }
      const FitKineticCurveStyle& style = course.styles[static_cast<size_t>(w)];
      const QColor ink = FromColorRef(style.colour);
      painter.setPen(QPen(ink, style.width, QtPenStyle(style.penStyle)));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(points.data(), n);
      // Here the size is a radius, whereas MarkersDraw takes it as a diameter: 4 gives circles 8
      // wide. A size of 0 draws no circles, and a negative one leaves them open so that the curve
      // shows through.
      if (radius > 0) {
        painter.setPen(QPen(ink, 1));
        painter.setBrush(size > 0 ? QBrush(ink) : QBrush(Qt::NoBrush));
        for (const QPointF& p : points) painter.drawEllipse(p, radius, radius);
        painter.setBrush(Qt::NoBrush);
      }
    }
  }
  const int legends = static_cast<int>(course.legends.size());
  if (legends == 0) return;
  // `inside` is complete only after all curves are drawn, so the legend has to come last; it is
  // then painted over whatever lies beneath.
  const PixelRect box = KineticLegendBox(pane, inside, settings.covered);
  const QRect frame(box.left, box.top, box.right - box.left, box.bottom - box.top);
  painter.fillRect(frame, Qt::white);
  painter.setPen(QPen(Qt::black, 3));
  painter.drawRect(frame);
  // PlotAnnotationDraw adds the pane's origin itself, so it is taken off here. With the box at 300
  // and the pane at 50 the offset is 260, and an entry at x = 0 starts at 310, 10 pixels inside
  // the frame.
  const QPoint offset(box.left - pane.left + 10, box.top - pane.top + 10);
  for (int j = 0; j < legends; ++j)
    PlotAnnotationDraw(painter, course.legends[static_cast<size_t>(j)], pane, pane, offset, settings, boxes);
}

}  // namespace

// Draws every pane and returns the boxes of the axis labels and, in mode 4, of the legend bullets.
// Mode 4 uses only the first pane and the kinetic course; the other modes give each pane one run,
// counted up from firstRun.
PaneDrawResult PlotPanesDraw(QPainter& painter, const PaneDrawSettings& settings, const FitPlotSnapshot& plots) {
  PaneDrawResult result;
  const std::vector<PixelRect> panes = PaneRects(settings.plotArea, settings.panes);
  if (settings.plotMode == 4) {
    if (panes.empty()) return result;
    painter.save();
    const PixelRect& pane = panes[0];
    painter.setClipRect(QRect(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top));
    KineticPaneDraw(painter, settings, plots.kinetic, pane, result.legendBoxes, result.axisLabels);
    painter.restore();
    return result;
  }
  const int runs = std::min(plots.runCount, kMaxRuns);
  painter.save();
  for (size_t pane = 0; pane < panes.size(); ++pane) {
    const int run = settings.firstRun + static_cast<int>(pane);
    // A pane without a run is passed over and keeps what was painted there before. With firstRun 3
    // and five runs, panes 0 and 1 show runs 3 and 4 and the rest are skipped.
    if (run < 0 || run >= runs) continue;
    // Each call replaces the previous pane's clip, so one save before the loop and one restore
    // after it are enough.
    painter.setClipRect(QRect(panes[pane].left, panes[pane].top, panes[pane].right - panes[pane].left,
                              panes[pane].bottom - panes[pane].top));
    // The run number and fit statistic are placed first: the axis labels keep clear of them.
    const std::vector<CornerLabel> corners = CornerLabelsPlace(
        painter.fontMetrics(), settings, plots, run, panes[pane], static_cast<int>(pane) == settings.selectedPane);
    std::vector<QRect> cornerBoxes;
    for (const CornerLabel& corner : corners) cornerBoxes.push_back(corner.box);
    const FitRunPlot& plot = plots.runs[static_cast<size_t>(run)];
    if (settings.plotMode == 3)
      NmerPaneDraw(painter, settings, plot, panes[pane], cornerBoxes, result.axisLabels);
    else
      PaneDraw(painter, settings, plot, panes[pane], cornerBoxes, result.axisLabels);
    // Drawn after the curves so that the labels stay readable on top of them.
    PaneLabelsDraw(painter, settings, plot, panes[pane], corners);
  }
  painter.restore();
  return result;
}

// Writes the plotted wavelength at the top right of each pane whose run has several wavelengths.
// Panes are matched to runs as in PlotPanesDraw, so both must be given the same settings for the
// labels to fit the plots.
void WavelengthLabelsDraw(QPainter& painter, const PaneDrawSettings& settings, const FitPlotSnapshot& plots) {
  const std::vector<PixelRect> panes = PaneRects(settings.plotArea, settings.panes);
  const int runs = std::min(plots.runCount, kMaxRuns);
  const int down = settings.style.gridTypeX == 1 ? ScaledPixels(16, settings.scale) : 0;
  const QFontMetrics metrics = painter.fontMetrics();
  painter.save();
  for (size_t pane = 0; pane < panes.size(); ++pane) {
    const int run = settings.firstRun + static_cast<int>(pane);
    if (run < 0 || run >= runs || !plots.runs[static_cast<size_t>(run)].multiWavelength) continue;
    const FitRunPlot& plot = plots.runs[static_cast<size_t>(run)];
    const int column = plot.plottedWavelength;
    // The plotted wavelength is an index into the run's list; outside the list there is nothing to
    // name, and the pane gets no label.
    if (column < 0 || column >= static_cast<int>(plot.wavelengths.size())) continue;
    const uint16_t tenths = plot.wavelengths[static_cast<size_t>(column)];
    const QString text = QString::fromStdString(WavelengthText(tenths) + " nm");
    const PixelRect& p = panes[pane];
    const QRect inside(QPoint(p.left + 2, p.top + 2 + down), QPoint(p.right - 3, p.bottom - 3));
    painter.setClipRect(inside);
    // The glyphs' ink may reach past the advance; the label ends a pixel
    // inside the clip so that its last letter is whole.
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    // With the clip's last pixel at 396 and a width of 50 the label starts at 346 and its own last
    // pixel is 395.
    const QRect label(inside.right() - width, inside.top(), width, metrics.height());
    painter.setPen(Qt::black);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, text);
  }
  painter.restore();
}

}  // namespace brunvel
