// Small services of the control data that the control-file reader and the
// screen share: rebasing stored paths, the weighting choices a file may give,
// the default standard deviation of a data type, and the blank key record of
// the control-file key table.
#pragma once

#include <cstdint>
#include <string>

#include "config/preference_record.h"
#include "config/preference_set.h"

namespace brunvel {

// Replaces an exact leading oldPrefix of text by newPrefix; false (text
// unchanged) when newPrefix is empty or text does not begin with oldPrefix.
bool PathPrefixReplace(std::string& text, const std::string& oldPrefix, const std::string& newPrefix);

// A weighting choice read from a file: 1, 2 and 3 stay, anything else is 0.
int32_t WeightTypeCheck(int32_t choice);

// The standard deviation the preferences give points of a data type: R
// absorbance, E and P interference, I intensity, F fluorescence, any other
// letter the "other" value. Only the low byte of the letter counts.
double StdDevDefaultForDataType(int32_t letter, const PreferenceValues& preferences);

// The blank key record: no name, type 12, no variables, integer default -1,
// real default NO_VALUE, every flag clear.
void ControlKeyRecordInit(PreferenceRecord& record);

}  // namespace brunvel
