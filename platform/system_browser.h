// Opens a local file in the desktop's browser for its kind of file.
#pragma once

#include <functional>
#include <string>

namespace brunvel {

// Starts the desktop's opener (xdg-open) on the file without waiting for it;
// false when it could not be started. When the opener ends with a failure
// (it found no program for the file, say), `failed` is called with its exit
// code, later, from the interface thread's event loop.
bool SystemBrowserOpen(const std::string& path, std::function<void(int exitCode)> failed = {});

}  // namespace brunvel
