// Where a control file named in a script or on the fitting screen lies: a bare
// name beside the reference file, a partial path below the data root, an
// absolute path as it stands.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Resolves `name` in place ('\' separators of stored names read as '/') and
// appends ".abc" unless it ends so (exact case). dataRoot is the user data
// directory in use (the preference actualPathData, copied by the caller). A
// partial path that begins with a separator loses it, with a warning. Returns
// 0 when the file exists, 1 when it does not (its folder does), -1 when it
// cannot be examined.
int32_t ControlFilePathResolve(const std::string& referencePath, const std::string& dataRoot, std::string& name);

}  // namespace brunvel
