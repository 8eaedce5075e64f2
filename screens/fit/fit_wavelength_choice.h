// The user's choice of the wavelength a multi-wavelength run's pane shows,
// the one thing the fit screen changes in the core's plot tables, and the
// run's wavelength table the choice is made from (runs 0-based).
#pragma once

#include <cstdint>

#include "core/data/values/core_capacities.h"

namespace brunvel {

// The fit's runs as the core counts them, at most kMaxRuns.
int FitRunsKnown();
bool FitRunIsMultiWavelength(int run);
// The run's wavelength columns, and the wavelength of one (0.1 nm).
int FitRunWavelengthCount(int run);
int32_t FitRunWavelength(int run, int column);
// The column the run's pane shows (-1: none chosen).
int32_t FitPlottedWavelength(int run);
// The run shows `column` from now on; its residuals are not recomputed.
void FitPlottedWavelengthSet(int run, int32_t column);
// The run shows `column`, and its residuals are recomputed for it.
void FitPlottedWavelengthApply(int run, int32_t column);

}  // namespace brunvel
