// The developer values of a control file's record as the developer-options
// dialog edits them, and back: the options, debug outputs, numbers and paths
// the record stores, and the spare flags that only the control screen keeps.
#pragma once

#include <array>

#include "files/control/control_file_record.h"
#include "screens/developer/developer_options_model.h"

namespace brunvel {

using DeveloperSpareFlags = std::array<bool, kSpareFlagCount>;

DeveloperValues ControlDeveloperValues(const ControlFileRecord& c, const DeveloperSpareFlags& spare = {});

// Copies all five groups back: four into the record, the spare flags into spare.
void ControlDeveloperValuesTake(const DeveloperValues& values, ControlFileRecord& c, DeveloperSpareFlags& spare);

}  // namespace brunvel
