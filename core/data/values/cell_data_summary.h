// The counts of one cell data file that the core asks for before it sizes the
// run arrays of a fit (the interface reads the file without keeping its run).
#pragma once

#include <cstdint>

namespace CELLDATA {

struct CELLDATASUMMARY {
  int32_t NTIMES = 0;          // scans
  int32_t NWAVELENGTHS = 0;    // wavelengths of the file
  int32_t MAXPOINTS = 0;       // the largest point count of any scan
  int32_t MENISCUSTOBASE = 0;  // points from the meniscus to the cell base, over all scans
  int32_t NDATASCANS = 0;      // equilibrium data scans
  int32_t NBLANKSETS = 0;
  int32_t NBLANKSCANS = 0;
  uint8_t FLAGS = 0;  // the cell's flags; bit 0: equilibrium run
};

}  // namespace CELLDATA
