// Where an experiment folder lies relative to the user data directory, which
// folder the screen's cell data list opens on, and the texts that name the
// folder of the loaded run and the files written into it.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// What the Experiment box shows for `folder`: its part below the data
// directory, or the whole path when it lies outside.
std::string ExperimentBoxText(const std::string& folder, const std::string& dataDir);

// The box that tells where the screen's analysis was kept: one path a line.
std::string DcdtFilesWrittenText(const std::vector<std::string>& paths);

}  // namespace brunvel
