// Axis-label font of the fit screen's panes: height h of the base font
// becomes round(h x s), then round(that x 21 / 18) when s is above 1.
#include "ui/fit/fit_pane_fonts.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace brunvel {

QFont AxisLabelFont(const QFont& base, double displayScale) {
  QFont font = base;
  const double scale = displayScale > 0.0 ? displayScale : 1.0;
  long pixels = std::lround(QFontInfo(base).pixelSize() * scale);
  if (scale > 1.0) pixels = std::lround(static_cast<double>(pixels) * 21.0 / 18.0);
  font.setPixelSize(static_cast<int>(std::max(1L, pixels)));
  return font;
}

}  // namespace brunvel
