// The file paths a control file names, rewritten as a whole set-up moves to
// another folder or machine (a package): the file's own path in its
// identification line, the data paths of its keys and the experiment folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace brunvel {

// What a path of the file becomes: the new path, or nullopt to keep it.
// folder is set for the experiment folder (key experimentPath), clear for a
// file's path (keys cellDataFile, extCoeffPath(,) and syntheticBoundaryInit).
using ControlPathReplace = std::function<std::optional<std::string>(const std::string& path, bool folder)>;

// The text of a fitting or dc/dt control file with the path of its
// identification line set to self and each path of the keys above replaced
// as replace says. Everything else, line ends included, stays byte for byte.
// A new path that the format cannot carry (a double quote, TAB, CR or LF)
// leaves the old one in place.
std::string ControlFilePathsReplace(const std::string& text, const std::string& self,
                                    const ControlPathReplace& replace);

}  // namespace brunvel
