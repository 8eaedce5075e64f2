// The number of the next screen image of the dc/dt screen: images are named
// <stem>_dcdt_<n> or <stem>_WDA_<n> beside the cell data file.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// 1 + the largest number that directly follows `prefix` in the names that
// start with it and end with `extension`; a name without digits there counts
// as 0, and one whose number does not fit an int is ignored. 1 when none match.
int NextScreenImageNumber(const std::vector<std::string>& names, const std::string& prefix,
                          const std::string& extension);

}  // namespace brunvel
