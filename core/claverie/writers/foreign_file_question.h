// The question a running simulation asks before it writes over a file that
// it did not write.
#pragma once

#include <string>

namespace brunvel {

// Whether the user lets the simulation write path over a file it did not
// write: asked in the program's box, naming the file ("Overwrite" or "Stop").
bool ForeignFileReplaceAsked(const std::string& path);

}  // namespace brunvel
