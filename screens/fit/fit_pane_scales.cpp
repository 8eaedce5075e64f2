// The plot panes' mode, scales, label places and wavelength selection rules.
#include "screens/fit/fit_pane_scales.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "util/axis_ticks.h"

namespace brunvel {

// Turns plain values into screen geometry and text for the plot panes, without drawing anything or
// reading the core's records. The mode chosen first steers the scale computation: mode 1 takes its
// x scale from the series' radii, and mode 3 scales its first two series together. Each function
// depends on its arguments alone, so they can be called in any order; the exception is label
// placement, where the caller's PaneLabelSizes carries sizes from one call to the next.
int PlotModeChoose(bool simulation, bool equilibriumFit, bool equilibriumCalc, bool kineticCalc) {
  if (simulation) return 2;
  if (equilibriumFit) return 1;
  if (equilibriumCalc) return 3;
  if (kineticCalc) return 4;
  return 0;
}

// Builds the x mapping once, then one y mapping per series, so the four y vectors stay the same
// length as in.series. The caller must pass xMax different from xMin, because their difference is
// a divisor.
PaneScales PaneScalesCompute(const PaneScaleInput& in) {
  PaneScales s;
  const float width = static_cast<float>(in.pane.right - in.pane.left);
  const float height = static_cast<float>(in.pane.bottom - in.pane.top);
  s.xMin = in.xMin;
  s.xMax = in.xMax;
  s.xScale = width / (in.xMax - in.xMin);
  s.xOffset = static_cast<float>(in.pane.left) - s.xScale * in.xMin;
  if (in.mode == 1) {
    // Each pass overwrites the one before, while xMin and xMax keep the input's range.
    for (const auto& [first, last] : in.seriesRadii) {  // the last series decides
      s.xScale = width / (last - first);
      s.xOffset = static_cast<float>(in.pane.left) - s.xScale * first;
    }
  }
  // Inverted start values, so that the first series' own range replaces both.
  float lo = 1e30f;
  float hi = -1e30f;
  for (size_t k = 0; k < in.series.size(); ++k) {
    // The copy needs entry 0, which the pass for k = 0 has already pushed.
    if (in.mode == 3 && k == 1) {  // the second n-mer series shares the first's scale
      s.yScale.push_back(s.yScale[0]);
      s.yOffset.push_back(s.yOffset[0]);
      s.yMin.push_back(s.yMin[0]);
      s.yMax.push_back(s.yMax[0]);
      continue;
    }
    if (in.mode == 3) {
      lo = in.series[k].min;
      hi = in.series[k].max;
    } else {
      // lo and hi carry over between series, margins included: two series of 0..10 give -0.2..10.2
      // for the first and -0.408..10.408 for the second.
      lo = std::min(lo, in.series[k].min);
      hi = std::max(hi, in.series[k].max);
    }
    // A flat curve has no height to take 2 % of, and would make the scale's divisor zero. A
    // constant 5 uses 0.5 instead, which gives the range 4.99..5.01.
    float margin = hi - lo == 0.0f ? std::max(hi / 10.0f, 0.1f) : hi - lo;
    margin *= 0.02f;
    hi += margin;
    lo -= margin;
    // Negative because pixel y grows downwards while values grow upwards; the offset then puts lo
    // at top + height and hi at top.
    const float scale = -height / (hi - lo);
    s.yScale.push_back(scale);
    s.yOffset.push_back(static_cast<float>(in.pane.top) - scale * lo + height);
    s.yMin.push_back(lo);
    s.yMax.push_back(hi);
  }
  return s;
}

// Needs yMin <= yMax, which std::clamp requires.
float PaneValueHeld(float value, float yMin, float yMax) { return std::clamp(value, yMin, yMax); }

// The units digit picks the corner and the tens digit the place within it. Places 1 and 2 are
// offset by the recorded size of place 0, so label 0 of a corner has to be placed first; until
// then its size counts as 0. With L = 10 and a first label 40 wide, code 11 starts at x = 51.
std::optional<std::pair<int, int>> PaneLabelPosition(int code, int width, int height, const PixelRect& area,
                                                     PaneLabelSizes& placed) {
  const int u = code % 10;
  const int t = code / 10;
  if (u != 1 && u != 2 && u != 3 && u != 5) return std::nullopt;
  const size_t cu = static_cast<size_t>(u);
  if (t >= 0 && t <= 2) {
    placed.width[cu][static_cast<size_t>(t)] = width;
    placed.height[cu][static_cast<size_t>(t)] = height;
  }
  const auto w = [&](int place) { return placed.width[cu][static_cast<size_t>(place)]; };
  const auto h = [&](int place) { return placed.height[cu][static_cast<size_t>(place)]; };
  const int L = area.left, T = area.top, R = area.right, B = area.bottom;
  // From place 3 on, the bare corner is returned and no size is recorded.
  if (t >= 3 || t < 0) return std::make_pair(u == 1 || u == 3 ? L : R, u == 1 || u == 2 ? T : B);
  switch (u) {
    case 1:
      if (t == 0) return std::make_pair(L + 1, T - 1);
      if (t == 1) return std::make_pair(L + w(0) + 1, T - 1);
      return std::make_pair(L, T + h(0));
    case 2:
      if (t == 0) return std::make_pair(R - w(0) - 1, T - 1);
      if (t == 1) return std::make_pair(R - w(1) - 1 - w(0), T - 1);
      return std::make_pair(R - w(0), T + h(0));
    case 3:
      if (t == 0) return std::make_pair(L + 1, B - h(0));
      if (t == 1) return std::make_pair(L + w(0) + 1, B - h(1));
      return std::make_pair(L, B - h(2) - h(0) - 1);
    default:  // 5
      if (t == 0) return std::make_pair(R - w(0) - 1, B - h(0));
      if (t == 1) return std::make_pair(R - w(1) - 1 - w(0), B - h(1));
      return std::make_pair(R - w(2), B - h(2) - 1 - h(0));
  }
}

std::vector<PaneTick> PaneAxisTicks(double minimum, double maximum, int digits, double pixelsPerUnit,
                                    const std::function<double(const std::string&)>& labelRoom) {
  std::vector<PaneTick> ticks;
  // Written as a negation so that a NaN limit also gives no ticks.
  if (!(maximum > minimum)) return ticks;
  int exponent = 0;
  const double step = TickStepNice(minimum, maximum, exponent);
  if (!(step > 0.0)) return ticks;
  const double first = FloorToMultiple(minimum - step, step);
  const double last = FloorToMultiple(maximum + step, step);
  for (int n = 0; n <= 100; ++n) {
    // Multiplying instead of adding up steps keeps rounding errors from accumulating; the small
    // tolerance below keeps a last tick that lands a hair above `last`.
    const double value = first + n * step;
    if (value > last + step * 1e-9) break;
    PaneTick tick;
    tick.value = value;
    tick.label = AxisLabelTextAlt(value, 1.0, 1e-6 * step, digits);
    ticks.push_back(std::move(tick));
  }
  int interval = 2;
  int index = 0;
  AxisLabelStepAdjust(exponent, first, step, interval, index);
  if (labelRoom && pixelsPerUnit != 0.0) {
    double widest = 0.0;
    // Measured over every tick's text, before the loop below clears the unlabelled ones.
    for (const PaneTick& tick : ticks) widest = std::max(widest, labelRoom(tick.label));
    const int needed = LabelIntervalForRoom(step * pixelsPerUnit, widest, step, exponent);
    if (needed > interval) {
      // Labels on the multiples of the wider label spacing.
      interval = needed;
      const long long multiple = std::llround(first / step);
      // % keeps the sign of a negative multiple, hence the second modulo. With first = -30, step
      // 10 and interval 5, the multiple -3 gives index 2, so the fourth tick, value 0, is
      // labelled.
      index = static_cast<int>((multiple % interval + interval) % interval);
    }
  }
  for (PaneTick& tick : ticks) {
    tick.labelled = interval != 0 && index % interval == 0;
    if (!tick.labelled) tick.label.clear();
    ++index;
  }
  return ticks;
}

std::string PaneDescriptionLabel(std::string_view description, std::string_view date, std::string_view time) {
  const auto trimmed = [](std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
  };
  description = trimmed(description);
  if (description.empty()) return {};
  std::string label(description);
  label += ' ';
  date = trimmed(date);
  // A shorter date is appended as it stands, since the substr calls need eight characters; the
  // time below is treated likewise with six.
  if (date.size() >= 8) {
    label += std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2));
  } else {
    label += date;
  }
  label += "  ";
  time = trimmed(time);
  if (time.size() >= 6) {
    label += std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2)) + ":" + std::string(time.substr(4, 2));
  } else {
    label += time;
  }
  return label;
}

PixelRect KineticLegendBox(const PixelRect& pane0, const std::vector<std::pair<int, int>>& points,
                           const PixelRect& covered) {
  const PixelRect start{pane0.right - 450, pane0.top + 30, pane0.right - 30, pane0.top + 30 + 146};
  const auto holdsPoint = [&points](const PixelRect& box) {
    return std::any_of(points.begin(), points.end(), [&box](const std::pair<int, int>& p) {
      return p.first >= box.left && p.first <= box.right && p.second >= box.top && p.second <= box.bottom;
    });
  };
  const auto underCover = [&covered](const PixelRect& box) {
    return covered.Width() > 0 && covered.Height() > 0 && covered.left < box.right && box.left < covered.right &&
           covered.top < box.bottom && box.top < covered.bottom;
  };
  // The first place 40 pixels at a time down from the start where `clash`
  // does not hold, while the box lies wholly in the pane (or, with
  // `partly`, while its top does).
  const auto firstClear = [&](const auto& clash, bool partly) -> std::optional<PixelRect> {
    // In a pane from 0 to 400 the box starts at 30..176. The last top tried is 230 when the whole
    // box must fit, and 390 with `partly`.
    for (PixelRect box = start; (partly ? box.top : box.bottom) <= pane0.bottom; box.top += 40, box.bottom += 40)
      if (!clash(box)) return box;
    return std::nullopt;
  };
  // Names in sight first, then curves uncovered.
  if (const auto box = firstClear([&](const PixelRect& r) { return underCover(r) || holdsPoint(r); }, false)) return *box;
  // Without a cover this search would accept the start at once and skip the points-only search
  // below.
  if (covered.Width() > 0) {
    if (const auto box = firstClear(underCover, false)) return *box;
  }
  if (const auto box = firstClear(holdsPoint, true)) return *box;
  PixelRect below = start;  // every place holds a point: below the pane
  // Stops at the first top at or past the pane's bottom, 430 for a pane from 0 to 400.
  while (below.top < pane0.bottom) {
    below.top += 40;
    below.bottom += 40;
  }
  return below;
}

// The offsets are added to x and y rather than replacing them: a width of 100 in a pane of 500
// with x = 10 is centred at 210.
std::pair<int, int> AnnotationPlace(int alignment, int x, int y, int width, int height, int paneWidth, int paneHeight) {
  const int middleY = (paneHeight - height) / 2;
  const int bottomY = paneHeight - height;
  const int centreX = (paneWidth - width) / 2;
  const int rightX = paneWidth - width;
  switch (alignment) {
    case 18: return {x, y + middleY};
    case 19: return {x, y + bottomY};
    case 33: return {x + centreX, y};
    case 34: return {x + centreX, y + middleY};
    case 35: return {x + centreX, y + bottomY};
    case 49: return {x + rightX, y};
    case 50: return {x + rightX, y + middleY};
    case 51: return {x + rightX, y + bottomY};
    default: return {x, y};
  }
}

WavelengthSelect WavelengthSelectAction(long long wParam, long long lParam) {
  if (wParam == -2) return WavelengthSelect::Nothing;
  if (wParam == -1) return lParam != 0 ? WavelengthSelect::AllRunsOn : WavelengthSelect::AllRunsOff;
  if (wParam < -2) return WavelengthSelect::Nothing;
  // Tested before the upper limit, so a zero lParam clears even when wParam is 65536 or more.
  if (lParam == 0) return WavelengthSelect::Clear;
  return wParam >= 65536 ? WavelengthSelect::TooMany : WavelengthSelect::Apply;
}

}  // namespace brunvel
