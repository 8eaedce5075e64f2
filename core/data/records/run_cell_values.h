// Per-run records of RUNINFO that the interface's cell-data read fills beside
// the run arrays of run_info.h: the weighting record of each run, the solvent
// values of its cell data file.
#pragma once

#include <cstdint>

#include "core/data/records/run_info.h"
#include "core/data/services/record_families.h"

namespace RUNINFO {

// The weighting of one run's points, as the control-file hand-over gives it.
struct CELLWEIGHTTYPE {
  int32_t type = 0;      // 0 none, 1 by data type, 2 from the plateau, 3 stdDev given, 4 per wavelength from a file
  double stdDev = 0.0;   // the run's standard deviation (type 3); the read stores the default of the run here
  uint8_t useError = 0;  // non-zero: each point weighted by its own standard deviation
  char stdDevFile[261] = {};  // per-wavelength standard deviations (type 4)
};

struct RunCellValuesRecords {
  PerRun<CELLWEIGHTTYPE> cellWeight;
  PerRun<double> RUNCOMPRESSIBILITY;  // compressibility of the solvent
  PerRun<double> RUNPSV;              // partial specific volume, cm3/g
  PerRun<double> RUNPH;               // pH
  PerRun<int32_t> SOLVENTSTATUS;      // 1 when every solvent value came from the file
};
inline constinit RunCellValuesRecords theRunCellValuesRecords{};
inline const bool theRunCellValuesRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theRunCellValuesRecords); });
// The module's names, each a field of theRunCellValuesRecords.
inline auto& cellWeight = theRunCellValuesRecords.cellWeight;
inline auto& RUNCOMPRESSIBILITY = theRunCellValuesRecords.RUNCOMPRESSIBILITY;
inline auto& RUNPSV = theRunCellValuesRecords.RUNPSV;
inline auto& RUNPH = theRunCellValuesRecords.RUNPH;
inline auto& SOLVENTSTATUS = theRunCellValuesRecords.SOLVENTSTATUS;

// Whether some run has a compressibility is COMMON_SPECIES::COMPRESSIBILITYUSED
// (species_records.h): the fit's pressure correction reads it.

}  // namespace RUNINFO
