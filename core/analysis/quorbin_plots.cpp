// Drawing the Quorbin plot windows as steps: series built in XPLOT/YPLOT,
// non-finite points left out of every scaling and every curve.
#include "core/analysis/quorbin_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/analysis/quorbin_data.h"

namespace QUORBIN {

namespace {

// Turns the analysis's point arrays into drawing steps for four windows: averages against
// concentration and against radius, averages against reciprocals of others, and the input data.
// Each plot fills the shared arrays XPLOT and YPLOT, sets the scale from them, draws the axes and
// then refills them for each curve, so no two plots may be built at once. Without a drawing the
// same calls run through but nothing is drawn.
struct Series {
  std::vector<double> x, y, xErr, yErr;
};

// Points lo..hi of the plot arrays whose coordinates are finite; a
// non-finite error becomes no error bar.
Series FiniteSeries(int32_t lo, int32_t hi, bool xErrors, bool yErrors) {
  Series s;
  for (int32_t i = lo; i <= hi; ++i) {
    if (!std::isfinite(XPLOT(i)) || !std::isfinite(YPLOT(i))) continue;
    s.x.push_back(XPLOT(i));
    s.y.push_back(YPLOT(i));
    // A zero is stored in place of a bad error, so the error list stays as long as the list of
    // points.
    if (xErrors) s.xErr.push_back(std::isfinite(XERRPLOT(i)) ? XERRPLOT(i) : 0.0);
    if (yErrors) s.yErr.push_back(std::isfinite(YERRPLOT(i)) ? YERRPLOT(i) : 0.0);
  }
  return s;
}

// Window 1..4 of the drawing; null when the analysis draws nothing.
QuorbinWindowDrawing* Window(const QuorbinPlotSettings& settings, int32_t window) {
  return settings.drawing != nullptr ? &(*settings.drawing)[static_cast<size_t>(window - 1)] : nullptr;
}

void Scale(const QuorbinPlotSettings& settings, int32_t window, int32_t lo, int32_t hi, bool reset) {
  QuorbinWindowDrawing* drawing = Window(settings, window);
  const Series s = FiniteSeries(lo, hi, false, false);
  // With no finite point the window keeps the scale it had.
  if (drawing != nullptr && !s.x.empty()) drawing->Scale(s.x, s.y, reset);
}

void Draw(const QuorbinPlotSettings& settings, int32_t window, int32_t lo, int32_t hi, bool xErrors, bool yErrors,
          uint32_t colour, int32_t firstCode, int32_t secondCode, int32_t every) {
  QuorbinWindowDrawing* drawing = Window(settings, window);
  Series s = FiniteSeries(lo, hi, xErrors, yErrors);
  if (drawing == nullptr || s.x.empty()) return;
  QuorbinDrawStep step;
  step.x = std::move(s.x), step.y = std::move(s.y), step.xErr = std::move(s.xErr), step.yErr = std::move(s.yErr);
  step.colour = colour, step.firstCode = firstCode, step.secondCode = secondCode, step.every = every;
  drawing->Series(std::move(step));
}

void Clear(const QuorbinPlotSettings& settings, int32_t window) {
  if (QuorbinWindowDrawing* drawing = Window(settings, window)) drawing->Clear();
}

void AxesDraw(const QuorbinPlotSettings& settings, int32_t window) {
  if (QuorbinWindowDrawing* drawing = Window(settings, window)) drawing->Axes();
}

void RangeGet(const QuorbinPlotSettings& settings, int32_t window, double& xMin, double& xMax, double& yMin,
              double& yMax) {
  // Without a drawing the range stays 0 to 1, so callers still get defined numbers.
  xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  if (const QuorbinWindowDrawing* drawing = Window(settings, window)) drawing->RangeGet(xMin, xMax, yMin, yMax);
}

struct Average {
  const PointArray* value;
  const PointArray* error;
};

// w, n, Y1, Y2, z, z+1 in the order of the letter table's slots 1, 2, 3, 4, 5, 6.
const std::array<Average, 6> kAverages = {Average{&SIGW, &SIGWERR},   Average{&SIGN, &SIGNERR},
                                          Average{&SIGY1, &SIGY1ERR}, Average{&SIGY2, &SIGY2ERR},
                                          Average{&SIGZ, &SIGZERR},   Average{&SIGZ1, &SIGZ1ERR}};

// Window 1 (x = c) or 2 (x = normalised radius).
void AveragesPlot(const QuorbinPlotSettings& settings, int32_t window) {
  const int32_t style = settings.errorBars ? kPlotCodeLineYErr : kPlotCodeLine;
  const int32_t lo = LETTERFIRST(1);
  const int32_t hi = LETTERLAST(1);
  // A curve needs at least two points; the scaling below also needs lo and hi to differ, since
  // they carry the two ends of the y range.
  if (hi <= lo) {
    Clear(settings, window);
    return;
  }
  const double rm2 = settings.meniscus * settings.meniscus;
  const double rb2 = settings.base * settings.base;
  for (int32_t i = lo; i <= hi; ++i) {
    // FITX holds half the squared radius, so this runs from -1 at the meniscus to 0 at the base:
    // with radii 6 and 7, FITX = 18 gives (36 - 49) / 13 = -1.
    XPLOT(i) = window == 1 ? static_cast<double>(CWORK(i)) : (2.0 * FITX(i) - rb2) / (rb2 - rm2);
  }
  const int32_t zeroed = window == 1 ? lo : hi;
  const double kept = XPLOT(zeroed);
  // One end point is set to zero only while scaling, so that the x range takes in zero; its real
  // value is put back before the curves are drawn.
  XPLOT(zeroed) = 0.0;
  const bool automatic = settings.min12 == 0.0 && settings.max12 == 0.0;
  // Point lo carries the lower y limit and the others the upper one; both settings at zero mean 0
  // to 10.
  for (int32_t i = lo; i <= hi; ++i) YPLOT(i) = automatic ? 10.0 : settings.max12;
  YPLOT(lo) = automatic ? 0.0 : settings.min12;
  Scale(settings, window, lo, hi, true);
  XPLOT(zeroed) = kept;
  AxesDraw(settings, window);

  int32_t drawn = 0;
  for (int32_t k = 1; k <= 6; ++k) {
    // Bit k - 1 selects slot k, so a mask of 5 asks for slots 1 and 3.
    if ((settings.mask12 & (1 << (k - 1))) == 0 || LETTERLAST(k) <= LETTERFIRST(k)) continue;
    if (k == 6 && settings.quadratics) continue;
    const Average& a = kAverages[static_cast<size_t>(k - 1)];
    for (int32_t i = LETTERFIRST(k); i <= LETTERLAST(k); ++i) {
      // Only y is refilled: x was set over the range of slot 1, so the other slots' points must
      // lie within it.
      YPLOT(i) = (*a.value)(i);
      YERRPLOT(i) = (*a.error)(i);
    }
    Draw(settings, window, LETTERFIRST(k), LETTERLAST(k), false, true, settings.colours[static_cast<size_t>(k - 1)],
         style, kPlotCodeLine, 5);
    ++drawn;
  }
  // If nothing was selected or drawable, the axes drawn above are removed again.
  if (drawn == 0) Clear(settings, window);
}

}  // namespace

void QuorbinInputPlot(const QuorbinPlotSettings& settings, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    XPLOT(i) = FITX(i);
    // The log plot takes its values from FITY, which must hold them when this is called.
    YPLOT(i) = settings.logPlot ? FITY(i) : CWORK(i);
  }
  Scale(settings, 4, 1, n, true);
  AxesDraw(settings, 4);
  Draw(settings, 4, 1, n, false, false, settings.colours[10], kPlotCodePixel, kPlotCodePixel, 1);
}

// Pass 0 only sets the scale of window 3 from the selected pairs; pass 1 draws them. Pass 1
// therefore needs a scale already in place, which the reference curve also reads.
void QUORBIN_PLOTCURVE(int32_t pass, const QuorbinPlotSettings& settings, int32_t style) {
  int32_t curves = 0;
  if ((settings.mask3 & 1) != 0 && pass == 1) {
    double xMin, xMax, yMin, yMax;
    RangeGet(settings, 3, xMin, xMax, yMin, yMax);
    // 300 points have 299 gaps, so the last one falls on yMax.
    const double step = (yMax - yMin) / 299.0;
    for (int32_t j = 0; j <= 299; ++j) {
      YPLOT(j + 1) = yMin + j * step;
      // A y of zero gives an infinite x, which FiniteSeries leaves out.
      XPLOT(j + 1) = 1.0 / YPLOT(j + 1);
    }
    Draw(settings, 3, 1, 300, false, false, settings.colours[6], kPlotCodeLine, kPlotCodeLine, 1);
    ++curves;
  }
  struct Pair {
    int32_t bit, xLetter, yLetter;
    const PointArray *x, *xErr, *y, *yErr;
  };
  const std::array<Pair, 3> pairs = {Pair{2, 1, 5, &SIGW, &SIGWERR, &SIGZ, &SIGZERR},
                                     Pair{4, 1, 2, &SIGN, &SIGNERR, &SIGW, &SIGWERR},
                                     Pair{8, 5, 6, &SIGZ, &SIGZERR, &SIGZ1, &SIGZ1ERR}};
  for (size_t k = 0; k < pairs.size(); ++k) {
    const Pair& p = pairs[k];
    if ((settings.mask3 & p.bit) == 0 || (p.bit == 8 && settings.quadratics)) continue;
    // Both averages must exist at a point, so only the overlap of their ranges is used.
    const int32_t lo = std::max(LETTERFIRST(p.xLetter), LETTERFIRST(p.yLetter));
    const int32_t hi = std::min(LETTERLAST(p.xLetter), LETTERLAST(p.yLetter));
    if (lo >= hi) continue;
    for (int32_t i = lo; i <= hi; ++i) {
      const double sx = (*p.x)(i);
      XPLOT(i) = 1.0 / sx;
      // The error of 1/s is ds/s²: s = 2 and ds = 0.1 give 0.025.
      XERRPLOT(i) = (*p.xErr)(i) / (sx * sx);
      YPLOT(i) = (*p.y)(i);
      YERRPLOT(i) = (*p.yErr)(i);
    }
    if (pass == 0) {
      // Only the first pair resets the scale, so that later pairs do not discard it.
      Scale(settings, 3, lo, hi, curves == 0);
    } else {
      Draw(settings, 3, lo, hi, true, true, settings.colours[7 + k], style, kPlotCodeLine, 5);
    }
    ++curves;
  }
  // The reference curve is not counted in pass 0. If it alone is selected, this default scale of
  // 0.1 to 10 is what pass 1 draws it on.
  if (curves == 0) {
    YPLOT(1) = 0.1, YPLOT(2) = 10.0;
    XPLOT(1) = 1.0 / 10.0, XPLOT(2) = 1.0 / 0.1;
    Scale(settings, 3, 1, 2, true);
    Clear(settings, 3);
  }
}

void QuorbinResultPlots(const QuorbinPlotSettings& settings) {
  AveragesPlot(settings, 1);
  AveragesPlot(settings, 2);

  const int32_t style = settings.errorBars ? kPlotCodeLineXYErr : kPlotCodeLine;
  const double min = settings.min3;
  const double max = settings.max3;
  if (!(min == 0.0 && max == 0.0)) {
    double xMin, xMax, yMin, yMax;
    double sigmaMin = min;
    // A lower limit of zero with a nonzero upper one means automatic, so the limit is read back
    // from the scale that pass 0 sets.
    if (min == 0.0) {
      QUORBIN_PLOTCURVE(0, settings, style);
      RangeGet(settings, 3, xMin, xMax, yMin, yMax);
      sigmaMin = yMin;
    }
    double sigmaMax = max;
    // An upper limit that is zero or not above the lower one is replaced by that of the data.
    if (!(max != 0.0 && max > min)) {
      QUORBIN_PLOTCURVE(0, settings, style);
      RangeGet(settings, 3, xMin, xMax, yMin, yMax);
      sigmaMax = yMax;
    }
    // The x axis is reciprocal, so the limits swap: sigma from 0.5 to 4 gives x from 0.25 to 2.
    XPLOT(1) = 1.0 / sigmaMax, YPLOT(1) = sigmaMin;
    XPLOT(2) = 1.0 / sigmaMin, YPLOT(2) = sigmaMax;
    Scale(settings, 3, 1, 2, true);
  } else {
    QUORBIN_PLOTCURVE(0, settings, style);
  }
  AxesDraw(settings, 3);
  QUORBIN_PLOTCURVE(1, settings, style);
}

}  // namespace QUORBIN
