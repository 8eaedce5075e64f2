// The multi-wavelength format of a run's scans: what a scan-file set's names
// say, what a run holds and what its cell data file stores in the bits of
// kIndexMwlFormatMask. ScanFileFormatName (util/program_texts) names each.
#pragma once

#include <cstdint>

namespace brunvel {

enum MwlFormat : uint8_t {
  kMwlSingle = 0,      // one wavelength
  kMwlMwrsSet = 1,     // a ".mwrs" set (Tovmar)
  kMwlMwFiles = 2,     // binary "MW" files, every wavelength a column (Varnholt)
  kMwlRunIdFiles = 3,  // RunID text files, one wavelength a file with its own radii (Beckman Optima)
  kMwlMwFilesV12 = 4,  // binary "MW" files of version 1.2
};

}  // namespace brunvel
