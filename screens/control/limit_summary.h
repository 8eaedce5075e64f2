// The rows of the limit summary: every parameter being fitted (not held) with
// its run or reaction, species, limits and unit.
#pragma once

#include <string>
#include <vector>

#include "screens/control/control_screen_model.h"

namespace brunvel {

struct LimitSummaryRow {
  std::string parameter;
  std::string runOrReaction;
  std::string species;
  std::string low;
  std::string high;
  std::string unit;
};

struct LimitSummaryColumn {
  const char* caption;
  int width;
};
inline constexpr LimitSummaryColumn kLimitSummaryColumns[] = {
    {"Parameter", 200}, {"Run or reaction", 50}, {"Species", 100},
    {"Limit lo", 100},  {"Limit hi", 100},        {"Unit", 100}};

// Kinetic constants by reaction (Keq, kf, kr), then molecular parameters by
// parameter and species, then per data set its y offset (equilibrium data
// only) and its loading concentrations. Empty while no model is chosen.
std::vector<LimitSummaryRow> LimitSummaryRows(const ControlScreenModel& model);

}  // namespace brunvel
