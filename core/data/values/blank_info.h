// The blank-scan settings of an equilibrium run as the cell data file stores
// them; the fit's run reading receives the record byte for byte and reports
// the blank files it names.
#pragma once

#include <cstdint>

namespace brunvel {

// One blank set of an equilibrium run (296 bytes, handed to the core as is).
struct BlankSet {
  uint16_t nScans = 0;
  int16_t firstScanNumber = 0;
  uint32_t scansToAverage[7] = {};
  char sourcePath[264] = {};
};

// The blank-scan settings of an equilibrium run. The numerical core receives
// the record byte for byte, so its layout is fixed at 25,400 bytes.
struct BlankInfo {
  static constexpr int kMaxBlankSets = 3;
  uint16_t nDataScans = 0;
  uint16_t nBlankScans = 0;
  uint8_t nBlankSets = 0;
  uint8_t blankFlags = 0;  // bit 0 set in a new run; not stored in the file
  uint8_t reserved[2] = {};
  uint32_t dataScansToAverage[6126] = {};
  BlankSet blankSets[kMaxBlankSets];
};
static_assert(sizeof(BlankSet) == 296 && sizeof(BlankInfo) == 25400, "fixed layouts handed to the core");

}  // namespace brunvel
