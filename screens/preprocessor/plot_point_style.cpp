// Point styles of the preprocessor's plot.
#include "screens/preprocessor/plot_point_style.h"

namespace brunvel {

namespace {

bool PointStyle(int style) { return style >= -4 && style <= 4; }
bool LineStyle(int style) { return style >= 96 && style <= 104; }

}  // namespace

// Styles 1 to 4 give markers 5 to 8 and styles -1 to -4 give 9 to 12; 0 and anything unknown give
// 0.
int MarkerOfPointStyle(int style) {
  if (LineStyle(style)) return 29;
  if (style >= 1 && style <= 4) return 4 + style;
  if (style <= -1 && style >= -4) return 8 - style;
  return 0;
}

std::optional<int> PointStyleStep(int style, int step) {
  const int next = style + step;
  // The gap between the ranges stops a step: 4 + 1 and 96 - 1 are both refused, so stepping never
  // turns points into lines.
  if (PointStyle(next) || LineStyle(next)) return next;
  return std::nullopt;
}

std::optional<int> PointStyleToggle(int style) {
  if (PointStyle(style)) return style + 100;
  if (LineStyle(style)) return style - 100;
  return std::nullopt;
}

}  // namespace brunvel
