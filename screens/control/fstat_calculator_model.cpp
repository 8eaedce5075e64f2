// What the F-statistics calculator shows and stores, without widgets.
#include "screens/control/fstat_calculator_model.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/fit/fstat_target.h"
#include "core/fit/fstatistics_module.h"

namespace brunvel {
namespace {

// The leading decimal integer of a text, 0 when there is none.
int32_t FStatLeadingInteger(const std::string& text) {
  // long can be wider than 32 bits, so the result is clamped instead of cut: "3000000000" gives
  // INT32_MAX. Trailing text is ignored, so "12abc" gives 12.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The leading floating-point number of a text in the C locale, 0 when there is none.
double LeadingReal(const std::string& text) {
  // Created once and kept for the life of the process. It makes the point the decimal sign
  // whatever the user's locale, so "97,5" reads as 97.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(text.c_str(), nullptr, cLocale);
}

// Formats twice: the first call only measures, the second writes. The extra byte is for the
// terminator, which std::string keeps room for behind its text.
std::string Printed(const char* format, double value) {
  const int size = std::snprintf(nullptr, 0, format, value);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, value);
  return text;
}

}  // namespace

// Each value is loaded on its own, so a store from another thread in between can leave the presets
// mixed.
FCalculatorPresets FCalculatorPresetsRead() {
  FCalculatorPresets presets;
  presets.params = std::to_string(FSTATISTICSMODULE::calcNParams.load(std::memory_order_relaxed));
  presets.points = std::to_string(FSTATISTICSMODULE::calcNPoints.load(std::memory_order_relaxed));
  // The level is stored as a fraction and shown in percent: 0.95 becomes "95.000000".
  presets.percent = Printed("%lf", FSTATISTICSMODULE::calcConfLevel.load(std::memory_order_relaxed) * 100.0);
  const double user = FSTATISTICSMODULE::fUserValue.load(std::memory_order_relaxed);
  // A stored 0 means that no value was given, so the box stays empty.
  if (user != 0.0) presets.otherValue = Printed("%f", user);
  presets.formula = FSTATISTICSMODULE::fFormula.load(std::memory_order_relaxed);
  return presets;
}

std::optional<std::array<double, kFCalculatorShownFormulas>> FCalculatorValuesCompute(const std::string& params,
                                                                                       const std::string& points,
                                                                                       const std::string& percent) {
  const int32_t p = FStatLeadingInteger(params);
  const int32_t n = FStatLeadingInteger(points);
  const double pct = LeadingReal(percent);
  // p and n are known to be positive before the subtraction, so it cannot overflow; 10 points with
  // 10 parameters are refused, 11 are accepted. The negated range test also refuses a NaN
  // percentage, which a plain "less than" test would let through.
  if (p < 1 || n < 1 || n - p < 1 || !(pct >= 50.0 && pct < 100.0)) return std::nullopt;
  const double conf = pct / 100.0;
  std::array<double, kFCalculatorShownFormulas> values{};
  // The formula number is also the index in the result, so the caller can look a value up by its
  // choice.
  for (int32_t formula = 0; formula < kFCalculatorShownFormulas; ++formula)
    values[static_cast<size_t>(formula)] = FStatTargetF(formula, p, n, conf, 0.0);
  return values;
}

// Infinity and NaN show as a dash instead of printf's "inf" or "nan".
std::string FCalculatorValueText(double value) { return std::isfinite(value) ? Printed("%f", value) : "\u2014"; }

// An empty or unreadable text stores 0, which FCalculatorPresetsRead turns back into an empty box.
// The text is read in the C locale, while Printed follows the current one.
void FCalculatorChoiceStore(int32_t formula, const std::string& otherValue) {
  FSTATISTICSMODULE::fUserValue.store(LeadingReal(otherValue), std::memory_order_relaxed);
  FSTATISTICSMODULE::fFormula.store(formula, std::memory_order_relaxed);
}

}  // namespace brunvel
