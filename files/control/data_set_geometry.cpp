// The meniscus and base of a data set's speed stage.
#include "files/control/data_set_geometry.h"

#include <algorithm>
#include <set>

namespace brunvel {

// Finds the speed stage of a data set from its selected scans and reads that stage's meniscus and
// base from the run. The first selected scan alone decides the stage; a DataSetSpeedCount above 1
// tells that the others do not all share it.
int DataSetSpeedStage(const CellScanData2& run, const ControlBitSet& scans) {
  for (int i = 0; i < scans.bitCount; ++i) {
    // The clamp bounds the index used on xMeniscus and xCellBase.
    if (scans.Test(i)) return std::clamp(run.SpeedIndexOfScan(i), 0, CellInfo::kMaxSpeeds - 1);
  }
  return 0;
}

int DataSetSpeedCount(const CellScanData2& run, const ControlBitSet& scans) {
  std::set<int> stages;
  for (int i = 0; i < scans.bitCount; ++i)
    if (scans.Test(i)) stages.insert(run.SpeedIndexOfScan(i));
  return static_cast<int>(stages.size());
}

float DataSetFileMeniscus(const CellScanData2& run, const ControlBitSet& scans) {
  return run.cellInfo.xMeniscus[DataSetSpeedStage(run, scans)];
}

float DataSetFileBase(const CellScanData2& run, const ControlBitSet& scans) {
  return run.cellInfo.xCellBase[DataSetSpeedStage(run, scans)];
}

}  // namespace brunvel
