// The instrument runs journeys preprocess, as the instrument writes them:
// the scans' times, radii and description, with the absorbance they draw.
#pragma once

#include <string>

#include "tests/support/files/instrument_scans.h"

namespace brunvel::testing {

// Twelve absorbance scans of the boundary in one cell, every 240 s from
// 900 s into the spin, described "Lysozyme velocity".
InstrumentAbsorbanceRun LysozymeVelocityRun(const MovingBoundary& boundary = {}, int cell = 1);

// Absorbance scans of the gradient at its speed over 6.80 - 7.25 cm, every
// two hours from 20 hours into the spin (three: 20, 22 and 24 hours).
InstrumentAbsorbanceRun EquilibriumRun(const EquilibriumGradient& gradient, const std::string& description,
                                       int scans = 3);

}  // namespace brunvel::testing
