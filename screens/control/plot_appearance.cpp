// The plot-appearance window's codes and scaling rows.
#include "screens/control/plot_appearance.h"

#include <cstdio>

#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Translates between stored plot settings and the window's radios and buttons, and builds the text
// rows of its scaling list. A corner button's index is its position in kCornerDigits, which serves
// both directions: CornerCode(3, true) gives 5 + 10 = 15, and CornerButtonIndex(15) gives 3 back.
// The row builders must supply their texts in the order of the matching ScalingColumns list, 11
// for a fit and 10 for the kinetic calculator.
constexpr std::array<int, 4> kCornerDigits{1, 2, 3, 5};

// Pads to two places, so run 3 becomes " 3"; longer numbers widen the text.
std::string TwoDigitRun(int run) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", run);
  return text;
}

}  // namespace

int GridRadioIndex(int gridType) { return gridType == 1 ? 0 : gridType == 2 ? 1 : 2; }

int GridTypeOfRadio(int radio) { return radio == 0 ? 1 : radio == 1 ? 2 : 0; }

std::optional<int> CornerButtonIndex(int code) {
  // The remainder keeps the sign of code, so a negative code matches no corner.
  const int digit = code % 10;
  for (size_t i = 0; i < kCornerDigits.size(); ++i)
    if (kCornerDigits[i] == digit) return static_cast<int>(i);
  return std::nullopt;
}

int CornerCode(int button, bool fitStatistics) {
  // The checked access throws for a button outside 0 to 3, a negative one included.
  return kCornerDigits.at(static_cast<size_t>(button)) + (fitStatistics ? 10 : 0);
}

std::optional<int> PointSizeStep(int size, int delta) {
  // Added in the wider type so that an extreme size or delta is rejected by the range test instead
  // of overflowing.
  const long long next = static_cast<long long>(size) + delta;
  if (next < -kPointSizeLimit || next > kPointSizeLimit) return std::nullopt;
  return static_cast<int>(next);
}

std::string ExtremeSourceText(int kind) {
  switch (kind) {
    case 2: return "calc";
    case 3: return "obs";
    case 4: return "resid";
    default: return {};
  }
}

const std::vector<ScalingColumn>& ScalingColumns(bool kinetic) {
  // Built once on first use, so the returned reference stays valid between calls.
  static const std::vector<ScalingColumn> fit{
      {"Run", 35, false},  {"xMin", 55, false}, {"xMax", 55, false}, {"yMin", 75, false},
      {"In", 36, false},   {"Scan", 43, false}, {"Point", 43, false}, {"yMax", 75, false},
      {"In", 32, false},   {"Scan", 43, false}, {"Point", 43, false}};
  static const std::vector<ScalingColumn> kineticColumns{
      {"Species", 35, true}, {"xMin", 55, false}, {"Point", 43, false}, {"xMax", 55, false}, {"Point", 43, false},
      {"yMin", 75, false},   {"Point", 43, false}, {"yMax", 75, false}, {"Point", 43, false}, {"", 43, false}};
  return kinetic ? kineticColumns : fit;
}

std::vector<ScalingRow> ScalingRowsOfPlots(int firstRun, const std::vector<PlotScalingRecord>& plots) {
  std::vector<ScalingRow> rows;
  for (size_t i = 0; i < plots.size(); ++i) {
    const PlotScalingRecord& p = plots[i];
    // firstRun counts from 0: with firstRun 4 the first plot is shown as run 5.
    rows.push_back({TwoDigitRun(firstRun + 1 + static_cast<int>(i)), FloatTextCompact(p.xMin), FloatTextCompact(p.xMax),
                    FloatTextCompact(p.yMin), ExtremeSourceText(p.minKind), IntText(p.minScan + 1, false),
                    IntText(p.minPoint, false), FloatTextCompact(p.yMax), ExtremeSourceText(p.maxKind),
                    IntText(p.maxScan + 1, false), IntText(p.maxPoint, false)});
  }
  return rows;
}

std::vector<ScalingRow> ScalingRowsOfTimeCourse(int points, int species, const double* times, const double* values) {
  std::vector<ScalingRow> rows;
  if (points < 1 || species < 1 || times == nullptr || values == nullptr) return rows;
  const size_t n = static_cast<size_t>(points);
  for (int k = 0; k < species; ++k) {
    // Each species' values follow the previous block: with 100 points, k = 2 starts at value 200.
    const double* c = values + static_cast<size_t>(k) * n;
    size_t low = 0;
    size_t high = 0;
    for (size_t i = 1; i < n; ++i) {
      // Strict comparisons keep the earliest point on ties, so a constant course reports point 1
      // for both extremes.
      if (c[i] < c[low]) low = i;
      if (c[i] > c[high]) high = i;
    }
    rows.push_back({IntText(k + 1, false), DoubleTextCompact6(times[0]), "1", DoubleTextCompact6(times[n - 1]),
                    IntText(points, false), DoubleTextCompact6(c[low]), IntText(static_cast<int>(low) + 1, false),
                    DoubleTextCompact6(c[high]), IntText(static_cast<int>(high) + 1, false), ""});
  }
  return rows;
}

}  // namespace brunvel
