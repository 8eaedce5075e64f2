// Puts the simulated-data writers of this folder into the output dispatcher's
// writer table.
#pragma once

namespace brunvel {

void InstallSimulatedOutputWriters();

}  // namespace brunvel
