// Where an experiment folder lies relative to the user data directory.
#pragma once

#include <optional>
#include <string>

namespace brunvel {

// The part of `path` after `folder` when path lies inside folder, comparing
// whole path components (so "/data2/x" is not inside "/data"); empty for the
// folder itself; nothing when it lies outside.
std::optional<std::string> PathInsideFolder(const std::string& path, const std::string& folder);

}  // namespace brunvel
