// Developer trace lines of one scan as the cell-data reader takes it apart:
// the radius words, each wavelength column's point count and the form its
// values were stored in, so that a file read wrongly can be followed to the
// scan and column where it went astray.
#pragma once

#include <cstdint>

#include "files/cell_data_file_scans.h"

namespace brunvel {

// scan: the scan's index in the file; integerCounts: the run stores raw
// integer counts; withRadii: every column carries its radii.
void MultiWavelengthScanTrace(int scan, int32_t fileFormatVersion, const MultiWavelengthScanBlock& block,
                              bool integerCounts, bool withRadii);
void SingleWavelengthScanTrace(const SingleWavelengthScanBlock& block);

}  // namespace brunvel
