// The solvent the dc/dt screen assumes where the experiment names none.
#pragma once

namespace brunvel {

// The compressibility of water at 20 degrees Celsius (1/Pa).
inline constexpr double kWaterCompressibility = 4.591e-11;

}  // namespace brunvel
