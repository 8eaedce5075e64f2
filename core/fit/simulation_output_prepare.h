// Makes sure that the folder of a simulation's outputs exists before a
// simulated run is built, and marks the outputs as not yet complete.
#pragma once

#include <cstdint>
#include <string>

namespace FITDATA {

// Status of a folder that could not be made.
inline constexpr int32_t kSimulationFolderFailed = 1;

// When FITINFO::SIMULATIONABRDIR is blank it becomes the folder of the first
// run's cell data file (XF_CELLDATAFILEPATH(1) up to its last separator).
// The folder and every missing parent are made (an existing folder is fine);
// the current directory of the process is never changed. Then the output
// text is blanked and the first output name set to "[simulation
// incomplete]". Returns 0, or kSimulationFolderFailed with `message` naming
// the folder (the outputs then cannot be written).
int32_t SIMOUTPUT_PREPARE(std::string& message);

}  // namespace FITDATA
