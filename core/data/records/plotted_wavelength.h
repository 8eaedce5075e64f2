// The user's choice of the wavelength that a multi-wavelength run's pane
// shows, the one thing the fit screen changes in the core's plot tables: the
// screen chooses through these routines and otherwise only reads the tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/data/records/fit_plot_tables.h"

namespace FITPLOTS {

// Run `run` (0-based) shows wavelength column `column` from now on (-1: none
// chosen, the pane asks for one); its residuals are not recomputed.
inline void PlottedWavelengthSet(int run, int32_t column) { PlottedWavelength[static_cast<size_t>(run)] = column; }

// Run `run` (0-based) shows column `column`, and its residuals are recomputed
// for it; WavelengthReplotBusy keeps the panes from drawing them meanwhile.
inline void PlottedWavelengthApply(int run, int32_t column) {
  PlottedWavelengthSet(run, column);
  WavelengthReplotBusy = 1;
  if (RESIDUALS_REPLOT) RESIDUALS_REPLOT(run + 1);
  WavelengthReplotBusy = 0;
}

}  // namespace FITPLOTS
