// The F-statistics plot state and its rules.
#include "screens/fit/fstat_plot_state.h"

#include <algorithm>
#include <cmath>

namespace brunvel {

namespace {

// A range with no extent is widened around its value so the plot has one.
FStatRange Fitted(const std::vector<double>& values) {
  // Without values the default range 0 to 1 stands.
  if (values.empty()) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  double span = *high - *low;
  // Values all equal to 3 give span 3 and the range 2.85 to 3.15; all zeros give -0.05 to 0.05.
  if (span == 0.0) span = *low == 0.0 ? 1.0 : std::fabs(*low);
  return {*low - kFStatRangeMargin * span, *high + kFStatRangeMargin * span};
}

}  // namespace

void FStatPlotState::CurveSet(FStatCurveRecord curve) {
  curve_ = std::move(curve);
  // Fitted from the stored curve, since the parameter has been moved from.
  x_ = Fitted(curve_.x);
  y_ = Fitted(curve_.y);
  lines_.clear();
  points_.clear();
}

void FStatPlotState::LineAdd(const FStatLineRecord& line) {
  if (lines_.size() >= kFStatMaxLines) return;
  lines_.push_back(line);
  if (lines_.back().label.size() > kFStatLabelChars) lines_.back().label.resize(kFStatLabelChars);
}

void FStatPlotState::PointsAdd(const FStatPointsRecord& points) {
  // When the lists differ in length, the surplus coordinates are ignored.
  const size_t count = std::min(points.x.size(), points.y.size());
  for (size_t n = 0; n < count && points_.size() < kFStatMaxPoints; ++n)
    points_.push_back({points.x[n], points.y[n], points.colour});
}

double FStatPlotGrowth(int width, int initialWidth) {
  if (initialWidth <= 0) return 1.0;
  // A window widened from 400 to 600 gives (1.5 + 1) / 2 = 1.25, hence caption font 1 and label
  // size 81.
  return (static_cast<double>(width) / initialWidth + 1.0) / 2.0;
}

int FStatCaptionFont(double growth) {
  if (growth < 1.2) return 0;
  if (growth < 1.5) return 1;
  if (growth < 1.8) return 2;
  return 3;
}

int FStatPointLabelSize(double growth) { return static_cast<int>(std::lround(65.0 * growth)); }

}  // namespace brunvel
