// The preprocessor's plot limits as their boxes show them.
#include "screens/preprocessor/plot_limits.h"

#include <fmt/format.h>

#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Both tests are needed. A limit of 0.123456789 is shown as 0.123457; read back it is another
// float, yet both give the same text, so it does not count as edited.
bool LimitDiffers(float edited, float inUse) {
  return FloatsDiffer(edited, inUse) && PlotLimitText(edited) != PlotLimitText(inUse);
}

}  // namespace

std::string PlotLimitText(float value) { return fmt::format("{:.6g}", static_cast<double>(value)); }

bool PlotLimitsDiffer(const PlotRanges& edited, const PlotRanges& inUse) {
  return LimitDiffers(edited.xMin, inUse.xMin) || LimitDiffers(edited.xMax, inUse.xMax) ||
         LimitDiffers(edited.yMin, inUse.yMin) || LimitDiffers(edited.yMax, inUse.yMax);
}

}  // namespace brunvel
