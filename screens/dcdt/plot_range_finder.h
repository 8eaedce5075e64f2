// The range of the curves the dc/dt screen's plots draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/plot_options.h"

namespace brunvel {

// The range of curves, grown point by point; non-finite points are left out.
struct RangeFinder {
  PlotRange range;
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    range.xMin = std::min(range.xMin, x);
    range.xMax = std::max(range.xMax, x);
    if (x > 0) {
      range.xMinPositive = std::min(range.xMinPositive, x);
      range.xMaxPositive = std::max(range.xMaxPositive, x);
    }
    range.yMin = std::min(range.yMin, y);
    range.yMax = std::max(range.yMax, y);
  }
  void Add(const std::vector<double>& x, const std::vector<double>& y) {
    for (size_t i = 0; i < x.size(); ++i) Add(x[i], y[i]);
  }
};

}  // namespace brunvel
