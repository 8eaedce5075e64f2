#include "files/cell_data_scan_trace.h"

#include "platform/trace.h"

namespace brunvel {

void MultiWavelengthScanTrace(int scan, int32_t fileFormatVersion, const MultiWavelengthScanBlock& block,
                              bool integerCounts, bool withRadii) {
  if (!TraceEnabled()) return;
  TraceFormatted("Scan %d radius0=%d rStep=%d radius1=%d (vn=%d)", scan, int{block.radius0}, int{block.rStep},
                 int{block.radius1}, static_cast<int>(fileFormatVersion));
  const int columns = static_cast<int>(block.columns.size());
  for (int c = 0; c < columns; ++c) {
    TraceFormatted("MWL %d/%d before nRadii", c, columns);
    TraceFormatted("MWL %d/%d signal  nRadii=%d", c, columns, static_cast<int>(block.columns[c].signals.size()));
    if (withRadii) TraceLine("Radii (float)");
    TraceLine(integerCounts ? "Intensity (4-byte integer)" : "Signal (float)");
  }
}

void SingleWavelengthScanTrace(const SingleWavelengthScanBlock& block) {
  if (!TraceEnabled()) return;
  TraceLine("SWL signal");
  TraceLine("r0");
  TraceLine("radiusD");
  TraceLine("yIn");
  if (!block.yStdDev.empty()) TraceLine("yStdDev");
}

}  // namespace brunvel
