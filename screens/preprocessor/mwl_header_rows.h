// What the multi-wavelength header viewer shows: the 22 fields of a run's
// multi-wavelength file header with their meanings, the ranges of its scan
// and wavelength boxes, and the listing of one scan's stored points at one
// wavelength.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

class CellScanData2;

struct MwlHeaderRow {
  std::string parameter;
  std::string value;
  std::string meaning;
};

// The header's fields in their order, from the run's 115-byte header.
std::vector<MwlHeaderRow> MwlHeaderRows(const CellScanData2& run);

// The ranges and starting values of the scan-number and wavelength boxes.
struct MwlBoxRanges {
  int scanLow = -1;
  int scanHigh = 65535;
  int scanValue = -1;
  int wavelengthLow = 0;  // whole nm
  int wavelengthHigh = 0;
  int wavelengthValue = 0;
};
MwlBoxRanges MwlBoxRangesGet(const CellScanData2& run);

// The listing of the stored points of the scan numbered `scanNumber` at the
// run's first wavelength at or above `wavelengthNm`: a title line, a column
// header and one line per point with its raw signal, dark value, signal with
// the dark value added back and its pseudo-absorbance. `usedWavelength` gets
// the wavelength listed ("282.0"). A scan or wavelength the run does not
// have gives a single line saying so and an empty `usedWavelength`.
std::vector<std::string> MwlPointListing(const CellScanData2& run, int scanNumber, int wavelengthNm,
                                         std::string& usedWavelength);

}  // namespace brunvel
