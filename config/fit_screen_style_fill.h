// The fit screen's display settings taken from the current preferences.
#pragma once

#include "core/data/records/fit_screen_style.h"

namespace brunvel {

struct PreferenceValues;

FitScreenStyleRecord FitScreenStyleFromPreferences(const PreferenceValues& values);

}  // namespace brunvel
