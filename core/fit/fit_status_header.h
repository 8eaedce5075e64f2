// What a minimiser shows about itself while it runs: its fit description and
// criterion name, and the fit window's per-run status rows with the parameter
// names and the starting values.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/data/text/fixed_text.h"

namespace brunvel {

// "" for fit number 0 (or below), "Fitting original input" for 1, otherwise
// "Fitting ", the replicate kind of FITREPEAT and fitNumber - 1; cut to 30.
std::string FitDescriptionText(int32_t fitNumber);

// Mode 0: fills the description and (for FITTYPE 1..4) the criterion name, and
// writes per-run status row 1 (the parameter header) and, outside a
// simulation, row 2 ("init  " and the starting values). Any other mode:
// outside a simulation, rewrites row 2 followed by the starting criterion
// FUNCVALUE(1); the two texts are left alone. The rows are built whole and cut
// to the status page's length only when stored.
void FITSTATUSHEADER(int32_t mode, int32_t fitNumber, std::span<const double> point, FixedText<30>& description,
                     FixedText<11>& criterionName);

}  // namespace brunvel
