// Connects the core's trace lines for the companion display program to the
// process's display pipe.
#pragma once

namespace brunvel {

void DisplayPipeInstall();

}  // namespace brunvel
