// What the F-statistics calculator shows and stores, without widgets: its
// presets from the F-statistics module, the target F of each formula for the
// typed numbers, and the choice it writes back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace brunvel {

// The formulas whose value the calculator shows (formula 5 is the typed value).
constexpr int32_t kFCalculatorShownFormulas = 5;
constexpr int32_t kFCalculatorOtherValueFormula = 5;

// Texts the calculator opens with, from the module's presets.
struct FCalculatorPresets {
  std::string params;      // "%ld" of calcNParams
  std::string points;      // "%ld" of calcNPoints
  std::string percent;     // "%lf" of calcConfLevel x 100
  std::string otherValue;  // "%f" of fUserValue, empty when it is 0
  int32_t formula = 0;     // fFormula
};
FCalculatorPresets FCalculatorPresetsRead();

// The target F of formulas 0..4 for the typed parameters, points and
// probability in percent; none while the input is out of range (fewer than one
// parameter, point or degree of freedom, or a probability outside [50, 100)).
std::optional<std::array<double, kFCalculatorShownFormulas>> FCalculatorValuesCompute(const std::string& params,
                                                                                       const std::string& points,
                                                                                       const std::string& percent);

// A value as the calculator shows it: "%f", or "—" when it is not finite.
std::string FCalculatorValueText(double value);

// Stores the chosen formula and the leading number of the typed other value
// (0 for an empty or non-numeric text) in the module, for the targets the
// search computes from now on.
void FCalculatorChoiceStore(int32_t formula, const std::string& otherValue);

}  // namespace brunvel
