// The deconvolution worker's texts for diagnosis: the worker listing of a
// listed scan (the absorbances at every hundredth radius) and the detail
// output "Deconv_Detail" (the time alignment around one radius of one scan).
#pragma once

#include <string>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

// The worker listing of scan s: for every radiusStep-th point below the
// last, the point's radius in column 0 and each column's absorbance.
// columns holds the scan's absorbance columns as solved; speciesCount heads
// the species' (unfilled) columns.
std::string DeconvolutionScanListing(const CellScanData2& run, int s, const std::vector<std::vector<float>>& columns,
                                     const std::vector<int32_t>& wavelengths, int speciesCount, int radiusStep);

// What the detail output writes for scan s: the heading line and the
// time-alignment records of column `column` around the radius `centre`
// (up to five on each side), or one line saying there is no such record.
std::string DeconvolutionDetailText(const CellScanData2& run, int s, int column, double centre,
                                    const std::vector<InterpolationRecord>& records);

}  // namespace brunvel
