// The text file "XLIinfo.<extension>" that a simulation writes beside its
// scan files: how the run was simulated, read into the run's simulation record.
#pragma once

#include <string>
#include <string_view>

#include "files/cell_records.h"

namespace brunvel {

// Empties record (keeping its temperature) and fills it from the information
// file of the set in directory with extension; a missing file, or lines that
// match nothing, leave the fields 0. Never fails and shows nothing.
void SimInfoFileRead(const std::string& directory, const std::string& extension, SimInfoRecord& record,
                     std::string& controlFile, std::string& modelName);

// True for the name of a simulation's information file ("XLIinfo." and any
// extension, the stem in any case): it sits among the scan files and shares
// their extension, but holds no scan.
bool IsSimInfoFileName(std::string_view name);

}  // namespace brunvel
