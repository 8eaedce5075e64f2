// The control data's sub-records as the user's preferences give them: what a
// reset of the control data copies in.
#pragma once

#include <array>

#include "config/preference_set.h"
#include "files/control/control_file_record.h"

namespace brunvel {

// Program-wide default kept beside the preferences (no preference key).
inline constexpr int32_t kAllowedBadDefault = 5;

// The solvent compressibility of a compressibility choice: 0 none, 2 the fixed value, else water's.
double CompressibilityFromPreferences(int32_t choice, double value);
WeightSpec WeightSpecFromPreferences(const PreferenceValues& preferences);
std::array<FStatIncrementSpec, kControlFIncrements> FIncrementsFromPreferences(const PreferenceValues& preferences);

}  // namespace brunvel
