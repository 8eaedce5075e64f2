// Draws the steps a Quorbin analysis laid down for one plot window into it.
#pragma once

#include "core/analysis/quorbin_drawing.h"

class CPlotWindow;

namespace brunvel {

// The window emptied, then each step drawn in order, then shown.
void QuorbinDrawingReplay(CPlotWindow& plot, const QUORBIN::QuorbinWindowDrawing& drawing);

}  // namespace brunvel
