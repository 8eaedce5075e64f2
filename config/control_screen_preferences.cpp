// The Control preference page's decisions.
#include "config/control_screen_preferences.h"

#include <cmath>
#include <cstdlib>

#include "config/preference_ranges.h"
#include "core/data/values/core_capacities.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

std::string ScreenSizeText(float size) { return size == kControlScreenMaximised ? "max" : FloatTextCompact(size); }

std::optional<float> ScreenSizeRead(const std::string& text) {
  if (StringUpper(text) == "MAX") return kControlScreenMaximised;
  const float size = std::strtof(text.c_str(), nullptr);
  const PreferenceRange range = PreferenceRangeOf("controlScreenSizeX");
  if (!(size >= range.low && size <= range.high)) return std::nullopt;
  return size;
}

std::optional<int32_t> SignificantFiguresRead(const std::string& text) {
  const long figures = std::strtol(text.c_str(), nullptr, 10);
  const PreferenceRange range = PreferenceRangeOf("controlScreenNSigDig");
  if (figures < range.low || figures > range.high) return std::nullopt;
  return static_cast<int32_t>(figures);
}

int32_t WeightingChoiceShown(int32_t choice) { return choice == 1 || choice == 2 ? choice : 0; }

bool ScanStdDevsRepair(PreferenceValues& v) {
  // Fixed replacements, not the key table's defaults.
  const struct {
    double* value;
    double replacement;
  } entries[] = {{&v.stdDevAbsorbanceScans, 1.0},
                 {&v.stdDevInterferenceScans, 1.0},
                 {&v.stdDevIntensityScans, 1.0 / 3000.0},
                 {&v.stdDevFluorescenceScans, 1.0 / 2048.0},
                 {&v.stdDevOtherScans, 1.0}};
  bool replaced = false;
  for (const auto& entry : entries) {
    const double x = *entry.value;
    if (x == NO_VALUE || !std::isfinite(x) || x <= 0.0) {
      *entry.value = entry.replacement;
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace brunvel
