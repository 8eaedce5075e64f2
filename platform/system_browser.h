// Opens a local file in the desktop's browser for its kind of file.
#pragma once

#include <string>

namespace brunvel {

// Starts the desktop's opener (xdg-open) on the file without waiting for it;
// false when it could not be started.
bool SystemBrowserOpen(const std::string& path);

}  // namespace brunvel
