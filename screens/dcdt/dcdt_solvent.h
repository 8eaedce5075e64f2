// The solvent the dc/dt screen assumes where the experiment names none, and
// the solvent of a run read from its cell data file.
#pragma once

#include <cstdint>
#include <span>

#include "core/data/numerics/physical_constants.h"

namespace brunvel {

class CellScanData2;

// The compressibility of water at 20 degrees Celsius (1/Pa).
inline constexpr double kWaterCompressibility = 4.591e-11;

// Water and the reference v-bar by default.
struct DcdtSolvent {
  double viscosityRatio = 1.0, density = kWaterDensity, vbar = kReferencePartialSpecificVolume;
};

// The solvent a run is analysed with: each value its experiment information
// holds (viscosity ratio, density, v-bar, found through the kind of each
// field of the database the run was read with), else the value of its cell
// information. The experiment information rules because it is what the user
// entered; the cell information's copy can lag behind it.
DcdtSolvent RunSolvent(const CellScanData2& run, std::span<const int32_t> databaseKinds);

}  // namespace brunvel
