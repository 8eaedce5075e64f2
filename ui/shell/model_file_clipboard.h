// Gives the model file's diagnostics a way onto the system clipboard.
#pragma once

namespace brunvel {

// Installs the clipboard writer of the model file (interface thread, start-up).
void InstallModelFileClipboard();

}  // namespace brunvel
