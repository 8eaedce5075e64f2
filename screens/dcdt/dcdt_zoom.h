// Steps of a dc/dt plot's zoom history: reset at a new computation, a new
// zoom, back and forward, and the two axis forms of one entry.
#pragma once

#include "config/plot_options.h"

namespace brunvel {

// Entry 0 at automatic scaling, the only entry.
void ZoomReset(ZoomHistory& history);
// Stores a new last entry and makes it current; with every entry used, the
// oldest zoom (entry 1) is dropped and entry 0 stays.
void ZoomPush(ZoomHistory& history, const ZoomHistory::Entry& entry);
// Moves to the previous / next entry; false (nothing changes) at either end.
bool ZoomBack(ZoomHistory& history);
bool ZoomForward(ZoomHistory& history);

// Stores range r of the right plot into an entry in the axis form in use and
// derives the other form: x in Svedberg and y = gHat x 1e-13 on the linear
// axis, log10 or ln of Svedberg and y = s* gHat on the log axis. Fields the
// derivation does not name keep their values.
void ZoomRangeStore(ZoomHistory::Entry& entry, const PlotRange& r, bool logPlot, bool base10);

}  // namespace brunvel
