// The zoom history steps of the dc/dt plots.
#include "screens/dcdt/dcdt_zoom.h"

#include <algorithm>
#include <cmath>

namespace brunvel {

// Leaves one entry with both ranges marked to be computed. The count is then at least 1, so
// current always points at an entry.
void ZoomReset(ZoomHistory& history) {
  history.current = 0;
  history.count = 1;
  history.entries[0] = {PlotRange::ComputeMarker(), PlotRange::ComputeMarker()};
}

void ZoomPush(ZoomHistory& history, const ZoomHistory::Entry& entry) {
  if (history.count >= ZoomHistory::kEntries) {
    // When full, the oldest zoom at index 1 is dropped and the later ones move down; entry 0
    // stays, so stepping back still ends there.
    std::move(history.entries + 2, history.entries + ZoomHistory::kEntries, history.entries + 1);
    history.count = ZoomHistory::kEntries - 1;
  }
  history.entries[history.count] = entry;
  history.current = history.count;
  ++history.count;
}

bool ZoomBack(ZoomHistory& history) {
  if (history.current <= 0) return false;
  --history.current;
  return true;
}

bool ZoomForward(ZoomHistory& history) {
  if (history.current + 1 >= history.count) return false;
  ++history.current;
  return true;
}

void ZoomRangeStore(ZoomHistory::Entry& entry, const PlotRange& r, bool logPlot, bool base10) {
  if (logPlot) {
    entry.log = r;
    PlotRange& lin = entry.linear;
    // The two caps match, as 100 ln 10 is about 230.3: x stops near 1e100 instead of overflowing.
    lin.xMin = base10 ? std::pow(10.0, std::min(r.xMin, 100.0)) : std::exp(std::min(r.xMin, 230.3));
    lin.xMax = base10 ? std::pow(10.0, std::min(r.xMax, 100.0)) : std::exp(std::min(r.xMax, 230.3));
    // The log plot's y is x times the linear y, so y = 1 at x = 2 becomes 0.5 here.
    lin.yMin = r.yMin / lin.xMin;
    lin.yMax = r.yMax / lin.xMax;
  } else {
    entry.linear = r;
    PlotRange& log = entry.log;
    // Uses the positive limits, as zero and below have no logarithm.
    log.xMin = base10 ? std::log10(r.xMinPositive) : std::log(r.xMinPositive);
    log.xMax = base10 ? std::log10(r.xMaxPositive) : std::log(r.xMaxPositive);
    log.yMin = r.xMinPositive * r.yMin;
    log.yMax = r.xMaxPositive * r.yMax;
  }
}

}  // namespace brunvel
