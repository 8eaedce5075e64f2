// The solvent the dc/dt screen assumes where the run names none.
#pragma once

#include "core/data/numerics/physical_constants.h"

namespace brunvel {

// The compressibility of water at 20 degrees Celsius (1/Pa).
inline constexpr double kWaterCompressibility = 4.591e-11;

// Water and the reference v-bar by default.
struct DcdtSolvent {
  double viscosityRatio = 1.0, density = kWaterDensity, vbar = kReferencePartialSpecificVolume;
};

}  // namespace brunvel
