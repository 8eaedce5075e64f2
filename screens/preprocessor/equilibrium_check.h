// The developer's check of the simulator: the last scan of a simulated run
// compared, point by point, with the sedimentation-equilibrium distribution
// of one non-ideal species, written to a text file.
#pragma once

#include <optional>
#include <string>

namespace brunvel {

class CellScanData2;

// Writes "EquilibriumCheck_S" + V or E + ".txt" into the folder
// "SIM 1 COMP NONIDEAL" under rootFolder and returns its path. Refuses, with
// a message naming what is missing, a run without simulation information, a
// needed parameter (molar mass, density increment, extinction coefficient;
// a missing sedimentation coefficient counts as 0), a last scan without a
// positive concentration at the meniscus, or a folder that does not exist;
// a point whose concentration is not positive gets no row.
std::optional<std::string> EquilibriumCheckWrite(const CellScanData2& run, const std::string& rootFolder);

}  // namespace brunvel
