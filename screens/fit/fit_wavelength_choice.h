// The user's choice of the wavelength a multi-wavelength run's pane shows,
// the one thing the fit screen changes in the core's plot tables (runs
// 0-based). The runs' wavelength tables the choice is made from come with
// the plots the screen takes (fit_plot_snapshot).
#pragma once

#include <cstdint>

namespace brunvel {

// The run shows `column` from now on; its residuals are not recomputed.
void FitPlottedWavelengthSet(int run, int32_t column);
// The run shows `column`, and its residuals are recomputed for it.
void FitPlottedWavelengthApply(int run, int32_t column);

}  // namespace brunvel
