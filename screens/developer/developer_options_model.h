// The widget-free part of the developer-options dialog: the five groups of
// developer values a fitting set-up carries, the labels of an option's
// parameters, the parameter texts, and the store warning of options no longer
// in use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

namespace brunvel {

inline constexpr int kDeveloperOptionCount = 35;
inline constexpr int kDebugOutputCount = 30;
inline constexpr int kSpareFlagCount = 2;
inline constexpr int kDeveloperParamCount = 6;
inline constexpr int kDeveloperPathCount = 3;
inline constexpr size_t kDeveloperPathLength = 259;  // longest option path kept

// The developer values of one fitting set-up: element n-1 for option n.
struct DeveloperValues {
  std::array<bool, kDeveloperOptionCount> options{};
  std::array<bool, kDebugOutputCount> debugOutputs{};
  std::array<bool, kSpareFlagCount> spare{};  // "Mod 1", "Mod 2": neither stored nor handed on
  std::array<double, kDeveloperParamCount> params{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  std::array<std::string, kDeveloperPathCount> paths;  // only the first is edited
  bool operator==(const DeveloperValues&) const = default;
};

// Caption of option n (1..35) or debug output n (1..30) as its box shows it:
// the table row without trailing blanks and tabs.
std::string DeveloperOptionCaption(int n);
std::string DebugOutputCaption(int n);

// The labels of option n's parameters: its label row trimmed at both ends and
// split at ";", empty pieces skipped; empty when the row is blank.
std::vector<std::string> DeveloperParamLabels(int n);

// Which parameter pairs show after a click on option n's box: nothing changes
// (empty result) when the box is checked and its label row is blank; otherwise
// the new visibility and labels of the six pairs.
struct ParamPairsView {
  std::array<bool, kDeveloperParamCount> shown{};
  std::array<std::string, kDeveloperParamCount> labels;  // empty where the label stays
};
bool DeveloperOptionClicked(int n, bool checked, ParamPairsView& view);

// A parameter as its box shows it (empty when unset), and the box's text read
// back (empty or "[none]" unset; otherwise its leading number, 0 when none).
std::string DeveloperParamText(double value);
double DeveloperParamFromText(const std::string& text);

// The warnings the control screen shows when it stores a set-up: one per
// checked option whose caption contains " [not".
std::vector<std::string> DeveloperOptionStoreWarnings(const DeveloperValues& values);

}  // namespace brunvel
