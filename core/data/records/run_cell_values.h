// Per-run records of RUNINFO that the interface's cell-data read fills beside
// the run arrays of run_info.h: the weighting record of each run, the solvent
// values of its cell data file.
#pragma once

#include <cstdint>

#include "core/data/records/run_info.h"

namespace RUNINFO {

// The weighting of one run's points, as the control-file hand-over gives it.
struct CELLWEIGHTTYPE {
  int32_t type = 0;      // 0 none, 1 by data type, 2 from the plateau, 3 stdDev given, 4 per wavelength from a file
  double stdDev = 0.0;   // the run's standard deviation (type 3); the read stores the default of the run here
  uint8_t useError = 0;  // non-zero: each point weighted by its own standard deviation
  char stdDevFile[261] = {};  // per-wavelength standard deviations (type 4)
};

inline PerRun<CELLWEIGHTTYPE> cellWeight;
inline PerRun<double> RUNCOMPRESSIBILITY;  // compressibility of the solvent
inline PerRun<double> RUNPSV;              // partial specific volume, cm3/g
inline PerRun<double> RUNPH;               // pH
inline PerRun<int32_t> SOLVENTSTATUS;      // 1 when every solvent value came from the file
// Whether some run has a compressibility is COMMON_SPECIES::COMPRESSIBILITYUSED
// (species_records.h): the fit's pressure correction reads it.

}  // namespace RUNINFO
