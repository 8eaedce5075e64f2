// Scan-range and radius-range checks of a scan comparison, and the defaults
// of the simulation settings.
#include "files/scan_range_validation.h"

#include <cstdio>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"

namespace brunvel {

void ScanLimitsValidate(const CellScanData2& run, ScanComparisonSettings& settings, int& first, int& last) {
  if (settings.firstFromEnd > run.ScanCount() - 1) settings.firstFromEnd = run.ScanCount() - 1;
  if (first < 0 || last < 0) {
    first = settings.defaultFirst;
    last = settings.defaultEnd - 1 - settings.lastFromEnd;
  }
  if (first < 0 || last >= settings.scanCount) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "The scan limits are incorrect; they must be in the range %d - %d.\n\nThey have been adjusted to "
                  "%d - %d",
                  settings.firstScanNumber, settings.lastScanNumber, settings.firstScanNumber, settings.lastScanNumber);
    CoreMessageShow(PromptIcon::Error, text);
    first = 0;
    last = settings.scanCount - 1;
  }
}

int32_t ScanComparisonSettings::RadiusLimitsValidate(double lo, double hi, double& from, double& to) const {
  int32_t codeFrom = 0, codeTo = 0;
  if (from == NO_VALUE) {
    if (radiusFrom > 0.0f) {
      from = radiusFrom;
      codeFrom = 2;
    } else if (meniscus > 0.0f) {
      from = meniscus + fromMeniscus;
      codeFrom = 1;
    } else {
      from = lo + (hi - lo) * 0.02;
      codeFrom = 3;
    }
  }
  if (to == NO_VALUE) {
    if (radiusTo > 0.0f) {
      to = radiusTo;
      codeTo = 2;
    } else if (cellBase > 0.0f) {
      to = cellBase - fromBase;
      codeTo = 1;
    } else {
      to = hi - (hi - lo) * 0.02;
      codeTo = 3;
    }
  }
  const int32_t code = codeFrom + 256 * codeTo;
  if (from < lo || to > hi) {
    const double newFrom = lo + (hi - lo) * 0.02, newTo = hi - (hi - lo) * 0.02;
    char text[512];
    std::snprintf(text, sizeof text,
                  "The radius limits %f - %f are incorrect; they must be in the range %f - %f.\n\nThey have been "
                  "adjusted to %f - %f",
                  from, to, lo, hi, newFrom, newTo);
    CoreMessageShow(PromptIcon::Error, text);
    from = newFrom;
    to = newTo;
  }
  return code;
}

SimulationSettings& SimDefaultsInit(SimulationSettings& settings) {
  settings = SimulationSettings{};
  settings.temperature = 20.0;
  settings.pH = 7.0;
  settings.density = kWaterDensity;
  settings.compressibility = 4.591e-11;
  settings.viscRatio = 1.0;
  settings.psv = 0.725;
  settings.integerValue = -1;
  settings.type = 'V';
  settings.meniscus = 5.9;
  settings.base = 7.2;
  settings.totalScans = 90;
  settings.time0 = 0.0;
  settings.timeInterval = 100.0;
  settings.speed = 50000.0;
  settings.noiseStdDev = 0.0;
  settings.nOutputGridPts = 1500;
  settings.outputGridError = 0.0;
  settings.optics = 0;
  settings.signalLimit0 = NO_VALUE;
  settings.signalLimit1 = NO_VALUE;
  settings.dataLength = 4;
  settings.dataType = 3;
  settings.iRefFloat = 10000.0f;
  return settings;
}

}  // namespace brunvel
