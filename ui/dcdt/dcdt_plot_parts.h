// Pieces shared by the dc/dt screen's dc/dt and WDA drawing: the range of the
// curves drawn, and the WDA averages over the plotted radii of one wavelength.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "config/plot_options.h"
#include "core/wda/wda_averages.h"
#include "core/wda/wda_settings.h"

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

// Every entry of the WDA averages over radii, for one wavelength.
struct RadiiAverages {
  std::vector<int32_t> count = std::vector<int32_t>(WDA_ANALYSIS::kMaxGridPoints);
  std::vector<double> gHat, g, sxGHat, sxG, semGHat, semG, semSxGHat, semSxG;
  int32_t first = 1, last = 0;
  RadiiAverages() {
    for (auto* v : {&gHat, &g, &sxGHat, &sxG, &semGHat, &semG, &semSxGHat, &semSxG})
      v->assign(WDA_ANALYSIS::kMaxGridPoints, 0.0);
  }
  void Compute(int w) {
    WDA_AVERAGEOVERRADII(w + 1, count.data(), gHat.data(), g.data(), sxGHat.data(), sxG.data(), semGHat.data(),
                         semG.data(), semSxGHat.data(), semSxG.data(), first, last);
  }
};

}  // namespace brunvel
