// The Quorbin analysis's run reader, which the analysis calls under the job
// gate to read the chosen cell data file into the core's run records.
#pragma once

namespace brunvel {

// Gives the analysis its run reader (once, at start-up).
void InstallQuorbinRunSource();

}  // namespace brunvel
