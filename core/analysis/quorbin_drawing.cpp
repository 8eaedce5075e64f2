// The Quorbin drawing steps and the ranges their scales leave.
#include "core/analysis/quorbin_drawing.h"

#include <algorithm>
#include <utility>

namespace QUORBIN {

void QuorbinWindowDrawing::Scale(const std::vector<double>& x, const std::vector<double>& y, bool reset) {
  QuorbinDrawStep step;
  step.kind = QuorbinDrawStep::Kind::Scale;
  step.reset = reset;
  step.x = x;
  step.y = y;
  steps_.push_back(std::move(step));
  // As a plot window scales itself without a margin: the extremes of the points.
  if (reset) xMin_ = yMin_ = 1e30, xMax_ = yMax_ = -1e30;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    xMin_ = std::min(xMin_, x[i]), xMax_ = std::max(xMax_, x[i]);
    yMin_ = std::min(yMin_, y[i]), yMax_ = std::max(yMax_, y[i]);
  }
}

void QuorbinWindowDrawing::Axes() {
  QuorbinDrawStep step;
  step.kind = QuorbinDrawStep::Kind::Axes;
  steps_.push_back(std::move(step));
}

void QuorbinWindowDrawing::Series(QuorbinDrawStep series) {
  series.kind = QuorbinDrawStep::Kind::Series;
  steps_.push_back(std::move(series));
}

void QuorbinWindowDrawing::Clear() {
  QuorbinDrawStep step;
  step.kind = QuorbinDrawStep::Kind::Clear;
  steps_.push_back(std::move(step));
}

void QuorbinWindowDrawing::RangeGet(double& xMin, double& xMax, double& yMin, double& yMax) const {
  xMin = xMin_, xMax = xMax_, yMin = yMin_, yMax = yMax_;
}

}  // namespace QUORBIN
