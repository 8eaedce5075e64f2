// What the preprocessor hands the approach-to-equilibrium window: the scans
// of the current speed stage compared with the stage's reference scan at the
// first plotted wavelength, between the stage's meniscus and cell base.
#pragma once

#include <cstdint>
#include <vector>

namespace brunvel {

class CellScanData2;

// The approach-to-equilibrium preferences that choose the comparison.
struct ApproachRanges {
  int32_t dScan0 = 0;  // scans from the stage's last scan back to the first compared
  int32_t dScan1 = 0;  // scans from the stage's last scan back to the reference
  double dr0 = 0.0;    // cm from the meniscus to the first radius used
  double dr1 = 0.0;    // cm from the last radius used to the cell base
  double dr = 0.0;     // cm, spacing of the comparison grid
};

struct ApproachFeed {
  int column = -1;     // first plotted wavelength column; -1: nothing to compare
  int stageFirst = 0;  // first scan of the stage and one past its last
  int stageEnd = 0;
  int firstScan = 0;  // first compared scan and the reference scan
  int referenceScan = 0;
  double radiusFrom = 0.0, radiusTo = 0.0;
  std::vector<double> rmsd;   // from firstScan on; empty without meniscus, base or grid step
  std::vector<double> angle;  // same indexing
};

ApproachFeed ApproachFeedCompute(const CellScanData2& run, int speedIndex, const ApproachRanges& ranges);

}  // namespace brunvel
