// Small in-memory runs for the tests of the preprocessor's corrections: scans
// of one column whose signals a function of scan and radius gives.
#pragma once

#include <functional>

#include "files/cell_scan_data.h"

namespace brunvel::testing {

// scans scans of n points from 6.0 cm in steps of 0.01 cm, signal f(scan,
// radius), speed rpm, one speed stage, meniscus and base unset.
inline CellScanData2 SyntheticCellRun(int scans, int n, const std::function<float(int, float)>& f, int rpm = 40000) {
  CellInfo info;
  info.dataType = 'R';
  CellScanData2 run(info);
  for (int s = 0; s < scans; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.speedRpm = rpm;
    scan.params.scanNum = static_cast<int16_t>(s + 1);
    scan.params.nPoints = static_cast<int16_t>(n);
    ScanColumn& column = scan.columns.emplace_back();
    for (int i = 0; i < n; ++i) {
      const float r = 6.0f + 0.01f * static_cast<float>(i);
      column.points.push_back({r, f(s, r), 0.0f, 0.0f});
    }
  }
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.speedForScans[0] = rpm;
  run.cellInfo.numScansTaken = static_cast<int16_t>(scans);
  for (int k = 0; k < CellInfo::kMaxSpeeds; ++k) {
    run.cellInfo.xMeniscus[k] = run.cellInfo.xCellBase[k] = -1.0f;
    run.cellInfo.xJitterAdjust[k] = run.cellInfo.xFringeLocate[k] = -1.0f;
  }
  run.wavelengthsToPlot.assign(1, true);
  run.selectedScans.assign(static_cast<size_t>(scans), true);
  return run;
}

// Splits run into stages beginning at the given scans.
inline void StagesSet(CellScanData2& run, std::initializer_list<int> starts) {
  int k = 0;
  for (int start : starts) run.cellInfo.scanAtSpeed[k++] = static_cast<int16_t>(start);
  run.cellInfo.nSpeeds = static_cast<uint8_t>(k);
}

// The corrected signal of point i of scan s, column c.
inline float Corrected(const CellScanData2& run, int s, int c, int i) {
  const ScanColumn& column = run.scans[static_cast<size_t>(s)].columns[static_cast<size_t>(c)];
  return column.points[static_cast<size_t>(i)].signal - (column.fringeShift + column.jitterAdjust);
}

}  // namespace brunvel::testing
