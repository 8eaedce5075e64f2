// What the Control preference page decides without widgets: how a control
// screen size is shown and read, the range of the significant figures, the
// weighting choice it can show, and the fixed replacements of unusable
// default standard deviations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/preference_set.h"

namespace brunvel {

// A control screen size of this value means maximised, shown and typed as "max".
inline constexpr float kControlScreenMaximised = 999.0f;

inline constexpr char kStdDevBlankMessage[] =
    "The default weights by scan type cannot be left blank; the Brunvel defaults have been used";
inline constexpr char kScreenSizeMessage[] = "Control screen relative sizes must be in the range 1 - 5.\n\nIt will be set to 1.";
inline constexpr char kSignificantFiguresMessage[] =
    "The number of significant figures must be in the range 3 - 23.\n\nIt will be set to 9.";

// "max" for the maximised size, otherwise the compact number.
std::string ScreenSizeText(float size);
// "max" in any case gives the maximised size, otherwise the leading decimal
// number (0 when there is none); nothing when that lies outside 1 - 5.
std::optional<float> ScreenSizeRead(const std::string& text);
// The leading decimal number; nothing when it lies outside 3 - 23.
std::optional<int32_t> SignificantFiguresRead(const std::string& text);
// The weighting radio button a choice shows: 1 and 2 themselves, anything else 0.
int32_t WeightingChoiceShown(int32_t choice);
// Replaces each default standard deviation by scan type that is unset, not a
// number, zero or negative by its fixed replacement; true when any was replaced.
bool ScanStdDevsRepair(PreferenceValues& values);

}  // namespace brunvel
