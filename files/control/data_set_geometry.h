// The meniscus and base that the preprocessor located for a data set's scans.
// Each speed stage of a cell data file has its own (the column stretches with
// speed), and a data set's scans are those of one stage.
#pragma once

#include "files/cell_scan_data.h"
#include "files/control/control_sub_records.h"

namespace brunvel {

// The speed stage (0-based) of the first chosen scan of run; 0 when no scan
// is chosen.
int DataSetSpeedStage(const CellScanData2& run, const ControlBitSet& scans);

// The number of speed stages the chosen scans of run belong to.
int DataSetSpeedCount(const CellScanData2& run, const ControlBitSet& scans);

// The meniscus and base (cm) of that stage, as the file holds them (negative
// when not located).
float DataSetFileMeniscus(const CellScanData2& run, const ControlBitSet& scans);
float DataSetFileBase(const CellScanData2& run, const ControlBitSet& scans);

}  // namespace brunvel
