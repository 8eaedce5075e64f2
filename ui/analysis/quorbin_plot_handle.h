// The interface's side of the Quorbin analysis: its opaque plot handle (which
// plot window of the dialog the core draws into) and the installer of its
// graph services.
#pragma once

#include "core/data/services/quorbin_graph_services.h"

class CPlotWindow;

namespace brunvel {

struct QuorbinPlotWindow {
  CPlotWindow* plot = nullptr;
};

// Maps the core's Quorbin graph services onto the plot windows; each drawing
// service repaints its window at once.
void InstallQuorbinGraphServices();

}  // namespace brunvel
