// Ranges, scales and axes of the plot window, and the line and rectangle
// primitives of its grid layer.
//
// Scale: pixel x = data x * xScale + xOffset maps [lo, hi] onto columns 0..width-1;
// pixel y = data y * yScale + yOffset maps hi to row 0 and lo to row height-1.
// Each axis keeps two tick sets (the second feeds the labels of the other edge);
// ticks run from one step below lo to one step above hi and are clipped when drawn.
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "ui/controls/plot/plot_window.h"
#include "util/axis_ticks.h"

using namespace brunvel::plot;

namespace {

// A range of no width becomes -10..10 about zero, else 0..2v on the side of v.
void RangeSubstitute(double& lo, double& hi) {
  if (hi - lo != 0) return;
  if (hi == 0) {
    lo = -10;
    hi = 10;
  } else if (hi < 0) {
    lo = 2 * hi;
    hi = 0;
  } else {
    lo = 0;
    hi = 2 * hi;
  }
}

void TickSetsCompute(double lo, double hi, float givenStep, std::array<double, 2>& first, std::array<double, 2>& last,
                     std::array<double, 2>& step, std::array<int, 2>& exponent) {
  for (int set = 0; set < 2; ++set) {
    step[set] = givenStep == 0 ? TickStepNice(lo, hi, exponent[set]) : static_cast<double>(givenStep);
    first[set] = FloorToMultiple(lo - step[set], step[set]);
    last[set] = FloorToMultiple(hi + step[set], step[set]);
  }
}

QString LabelOf(double value, double scale, double step, int digits) {
  return QString::fromStdString(AxisLabelText(value, scale, std::fabs(step) * 1e-6, digits));
}

}  // namespace

void CPlotWindow::RangeSet(const std::array<double, 6>& range) {
  xMin = range[0];
  xMax = range[1];
  yMin = range[4];
  yMax = range[5];
}

void CPlotWindow::AutoScale(int n, const double* x, const double* y, bool reset, double margin) {
  if (reset) {
    xMin = yMin = 1e30;
    xMax = yMax = -1e30;
  }
  for (int i = 0; i < n; ++i) {
    if (x[i] < xMin) xMin = x[i];
    if (x[i] > xMax) xMax = x[i];
    if (y[i] < yMin) yMin = y[i];
    if (y[i] > yMax) yMax = y[i];
  }
  if (margin != 0) {
    const double xWidth = xMax - xMin, yWidth = yMax - yMin;
    xMin -= margin * xWidth;
    xMax += margin * xWidth;
    yMin -= margin * yWidth;
    yMax += margin * yWidth;
  }
  ScaleCompute(0, 0);
}

void CPlotWindow::ScaleCompute(float xStep, float yStep) {
  double lo = xMin, hi = xMax;
  RangeSubstitute(lo, hi);
  xScale = (width - 1) / (hi - lo);
  xOffset = -lo * xScale;
  TickSetsCompute(lo, hi, xStep, xFirstTick, xLastTick, xTickStep, xTickExponent);

  lo = yMin;
  hi = yMax;
  RangeSubstitute(lo, hi);
  yScale = -(height - 1) / (hi - lo);
  yOffset = -hi * yScale;
  TickSetsCompute(lo, hi, yStep, yFirstTick, yLastTick, yTickStep, yTickExponent);
  zoomFactor = 1;
}

void CPlotWindow::XAxisDraw(double labelScale, int labelInterval, int /*ignored*/, int decadePhase) {
  if (xTickStep[0] == 0 || xFirstTick[0] > xLastTick[0]) return;
  int interval = labelInterval, i = 0;
  AxisLabelStepAdjust(xTickExponent[0], xFirstTick[0], xTickStep[0], interval, i);
  // A label starting left of the plot would be cut, and misread.
  std::array<int, 2> lastLabel{-4, -4};
  firstXLabel_ = {};
  double f = xFirstTick[0], g = xFirstTick[1];
  while (f <= xLastTick[0]) {
    const QString first = LabelOf(xLogAxis ? std::pow(10.0, f) : f, labelScale, xTickStep[0], 3);
    const QString second = LabelOf(xLogAxis ? std::pow(10.0, g) : g, labelScale, xTickStep[1], 3);
    int px = RoundedPixel((f * xScale + xOffset) * zoomFactor + width / 2 - zoomFactor * zoomCentreX);
    if (xMirrored) px = width - px;
    const bool labelled = interval != 0 && i % interval == 0;
    if (xAxisStyle == 2) {
      if (labelled)
        VerticalLineDraw(px, xLabelGridColour, 1, PS_SOLID, 0, first, second, lastLabel);
      else
        VerticalLineDraw(px, xGridColour, 1, PS_SOLID, 0, {}, {}, lastLabel);
    } else if (xAxisStyle == 1) {
      if (labelled) {
        VerticalLineDraw(px, xTickColour, 1, PS_SOLID, labelTickLength, first, {}, lastLabel);
        VerticalLineDraw(px, xTickColour, 1, PS_SOLID, -labelTickLength, {}, second, lastLabel);
      } else {
        VerticalLineDraw(px, xTickColour, 1, PS_SOLID, tickLength, {}, {}, lastLabel);
        VerticalLineDraw(px, xTickColour, 1, PS_SOLID, -tickLength, {}, {}, lastLabel);
      }
    }
    if (i > 100) break;
    if (xLogAxis) {
      // Ticks at 1, 2, ..., 9 times each decade: the next step is log10((k + 1) / k).
      const int k = decadePhase + 1;
      xTickStep[0] = xTickStep[1] = std::log10(static_cast<double>(k + 1) / k);
      decadePhase = k == 9 ? 0 : k;
    }
    ++i;
    f += xTickStep[0];
    g += xTickStep[1];
  }
}

void CPlotWindow::YAxisDraw(double labelScale, int labelInterval, int /*ignored*/, int significantDigits) {
  if (yTickStep[0] == 0 || yFirstTick[0] > yLastTick[0]) return;
  int interval = labelInterval, i = 0;
  AxisLabelStepAdjust(yTickExponent[0], yFirstTick[0], yTickStep[0], interval, i);
  double f = yFirstTick[0], g = yFirstTick[1];
  while (f <= yLastTick[0]) {
    const QString first = LabelOf(f, labelScale, yTickStep[0], significantDigits);
    const QString second = LabelOf(g, labelScale, yTickStep[1], significantDigits);
    int py = RoundedPixel((f * yScale + yOffset) * zoomFactor + height / 2 - zoomFactor * zoomCentreY);
    if (yMirrored) py = height - py;
    const bool labelled = interval != 0 && i % interval == 0;
    if (yAxisStyle == 2) {
      if (labelled)
        HorizontalLineDraw(py, yLabelGridColour, 1, PS_SOLID, 0, first, second);
      else
        HorizontalLineDraw(py, yGridColour, 1, PS_SOLID, 0, {}, {});
    } else if (yAxisStyle == 1) {
      HorizontalLineDraw(py, yTickColour, 1, PS_SOLID, labelled ? labelTickLength : tickLength,
                         labelled ? first : QString(), {});
      if (labelled) HorizontalLineDraw(py, yTickColour, 1, PS_SOLID, -labelTickLength, {}, second);
      HorizontalLineDraw(py, yTickColour, 1, PS_SOLID, -tickLength, {}, {});
    }
    if (i > 100) break;
    ++i;
    f += yTickStep[0];
    g += yTickStep[1];
  }
}

void CPlotWindow::OriginLinesDraw() {
  if (xAxisLine == 1) {
    int row = DataToScreenY(0);
    if (yMirrored) row = height - row;
    LineDraw(bmGrid, QPoint(0, row), QPoint(width, row), RasterPen{RgbOf(xAxisLineColour), 1, PS_SOLID});
  }
  if (yAxisLine == 1) {
    int column = DataToScreenX(0);
    if (xMirrored) column = width - column;
    LineDraw(bmGrid, QPoint(column, 0), QPoint(column, height), RasterPen{RgbOf(yAxisLineColour), 1, PS_SOLID});
  }
}

// Extent rows: a positive length from the top edge, a negative one from the bottom
// edge, 0 the full height. The label sits with its right end at x and its bottom on
// the lower extent row, and is left out when it would come within 4 pixels of the
// last label drawn on the same side.
int CPlotWindow::VerticalLineDraw(int x, COLORREF colour, int penWidth, int penStyle, int length,
                                  const QString& upperLabel, const QString& lowerLabel,
                                  std::array<int, 2>& lastLabel) {
  const int from = length >= 0 ? 0 : height;
  const int to = length > 0 ? length : height + length;
  int result = x;
  int side = -1;
  if (!upperLabel.isEmpty() && upperLabels)
    side = 0;
  else if (!lowerLabel.isEmpty() && lowerLabels)
    side = 1;
  if (side >= 0) {
    const QString& label = side == 0 ? upperLabel : lowerLabel;
    const QFontMetrics metrics(plotFont);
    const int cx = metrics.horizontalAdvance(label), cy = metrics.height();
    if (x - cx >= lastLabel[side] + 4) {
      const QRect box(x - cx, std::max(from, to) - cy, cx, cy);
      TextDraw(bmGrid, box.topLeft(), label, plotFont, 0, backColour);
      if (firstXLabel_[side].isNull()) firstXLabel_[side] = box;
      lastLabel[side] = x;
    } else {
      result = lastLabel[side];
    }
  }
  if (x >= 0 && x < width) LineDraw(bmGrid, QPoint(x, from), QPoint(x, to), RasterPen{RgbOf(colour), penWidth, penStyle});
  return result;
}

int CPlotWindow::HorizontalLineDraw(int y, COLORREF colour, int penWidth, int penStyle, int length,
                                    const QString& leftLabel, const QString& rightLabel) {
  const int from = length >= 0 ? 0 : width;
  const int to = length > 0 ? length : width + length;
  const QString* label = nullptr;
  if (!leftLabel.isEmpty() && leftLabels)
    label = &leftLabel;
  else if (!rightLabel.isEmpty() && rightLabels)
    label = &rightLabel;
  if (label != nullptr) {
    const QFontMetrics metrics(plotFont);
    const QRect box(std::min(from, to), y - metrics.height(), metrics.horizontalAdvance(*label), metrics.height());
    // The lowest and highest y labels share their rows with the x labels: one
    // that would run into the first of them is left out ("0" over "6.86"
    // read "06").
    const bool clear = std::none_of(firstXLabel_.begin(), firstXLabel_.end(),
                                    [&](const QRect& x) { return box.adjusted(0, 0, 4, 0).intersects(x); });
    if (clear) TextDraw(bmGrid, box.topLeft(), *label, plotFont, 0, backColour);
  }
  if (y >= 0 && y < height) LineDraw(bmGrid, QPoint(from, y), QPoint(to, y), RasterPen{RgbOf(colour), penWidth, penStyle});
  return 0;
}

int CPlotWindow::FrameRectDraw(int x, int y, int w, int h, int penWidth, COLORREF colour) {
  const QPoint corners[5] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  PolylineDraw(bmGrid, corners, 5, RasterPen{RgbOf(colour), penWidth, PS_SOLID});
  return 0;
}

int CPlotWindow::GridRectFill(int x, int y, int w, int h, COLORREF colour) {
  RectFill(bmGrid, QRect(x, y, w, h), RgbOf(colour));
  return 0;
}

int CPlotWindow::CrossedRectDraw(int x, int y, int w, int h, int penWidth, COLORREF penColour, COLORREF fillColour) {
  RectFill(bmGrid, QRect(x, y, w, h), RgbOf(fillColour));
  const RasterPen pen{RgbOf(penColour), penWidth, PS_SOLID};
  LineDraw(bmGrid, QPoint(x, y), QPoint(x + w, y + h), pen);
  LineDraw(bmGrid, QPoint(x, y + h), QPoint(x + w, y), pen);
  return 0;
}

// A grid of cells laid out row by row of which only `cells` exist: the last row
// line and the right column lines stop short where the missing cells would be.
// Each line is drawn solid in light grey, then dotted in its dot colour.
int CPlotWindow::PixelGridDraw(int x0, int x1, int dx, int y0, int y1, int dy, int cells, COLORREF rowDotColour,
                               int /*ignored1*/, int /*ignored2*/, COLORREF columnDotColour) {
  if (dx <= 0 || dy <= 0) return 0;
  const int top = std::max(y0, 0), bottom = std::min(y1, height), right = std::min(x1, width), left = std::max(x0, 0);
  const int rows = (bottom - top) / dy, columns = (x1 - x0) / dx;
  const int missing = dx * (rows * columns - cells);
  auto twice = [this](QPoint a, QPoint b, COLORREF dotColour) {
    LineDraw(bmGrid, a, b, RasterPen{RgbOf(0xC0C0C0), 1, PS_SOLID});
    LineDraw(bmGrid, a, b, RasterPen{RgbOf(dotColour), 1, kPenAlternate});
  };
  for (int y = top; y <= bottom; y += dy) {
    const int end = y + dy > bottom ? right - missing + 1 : right;
    twice(QPoint(0, y), QPoint(end, y), rowDotColour);
  }
  for (int x = left; x <= right; x += dx) {
    const int end = x > right - missing ? bottom - dy + 1 : bottom;
    twice(QPoint(x, 0), QPoint(x, end), columnDotColour);
  }
  return 0;
}
