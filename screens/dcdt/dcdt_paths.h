// Where an experiment folder lies relative to the user data directory, and
// which folder the screen's cell data list opens on.
#pragma once

#include <optional>
#include <string>

namespace brunvel {

// The part of `path` after `folder` when path lies inside folder, comparing
// whole path components (so "/data2/x" is not inside "/data"); empty for the
// folder itself; nothing when it lies outside.
std::optional<std::string> PathInsideFolder(const std::string& path, const std::string& folder);

// The folder the cell data list opens on: the experiment last chosen on the
// screen (relative to the data directory), or else the folder the
// preprocessor last read scans from, where it stores their cell data files;
// empty when neither is known.
std::string StartingCellDataFolder(const std::string& dataDir, const std::string& chosenExperiment,
                                   const std::string& preprocessorScanFolder);

}  // namespace brunvel
