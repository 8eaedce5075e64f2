// What the dc/dt screen's Browse does with a picked path that is not a cell
// data file: a folder, or a dc/dt control file, which the screen opens from
// its recent control files rather than as data.
#pragma once

#include <string>

namespace brunvel {

// Why the picked path cannot be read as a cell data file, as the user is
// told; empty when it may be read (the reader then judges its contents).
std::string CellDataPickRefusal(const std::string& path);

}  // namespace brunvel
