// Draws what the main window keeps of the F-statistics plot into the
// F-statistics plot window: its lines, axes and numbered points.
#pragma once

#include "screens/fit/fstat_plot_state.h"
#include "ui/fit/fit_companions.h"

namespace brunvel {

// Redraws the plot from the state; nothing without a plot window. The
// window's text control takes the caption font that the window's growth asks for.
void FStatPlotRedraw(const FStatPlotTarget& target, const FStatPlotState& state);

}  // namespace brunvel
