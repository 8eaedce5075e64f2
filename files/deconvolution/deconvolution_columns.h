// The absorbance columns of one multi-wavelength scan as the deconvolution
// solves them: deleted points filled from their kept neighbours, and, when the
// wavelength columns do not share their radii, every column resampled onto a
// common radius grid of the scan.
#pragma once

#include <vector>

namespace brunvel {

// One column's values with its deleted points replaced by linear
// interpolation in radius between the nearest kept points below and above
// (the nearest kept point alone at either end), then NO_VALUE up to nPoints.
// A column without a kept point is NO_VALUE throughout. radii may be shorter
// than values (missing radii count as 0); deleted[p] marks point p.
std::vector<float> DeletedPointsFill(const std::vector<float>& values, const std::vector<float>& radii,
                                     const std::vector<bool>& deleted, int nPoints);

// The scan's common grid of nPoints radii from the largest first radius of
// the columns to the smallest last radius (columns without points pass);
// the single radius at the end when nPoints <= 1.
std::vector<float> ScanGridBuild(const std::vector<std::vector<float>>& radii, int nPoints);

// Each column (radii ascending) linearly interpolated at every grid point;
// grid points below its first radius, and from its last radius on, are
// NO_VALUE. result gets one column of grid.size() values per input column.
void ColumnsResample(const std::vector<std::vector<float>>& radii, const std::vector<std::vector<float>>& values,
                     const std::vector<float>& grid, std::vector<std::vector<float>>& result);

}  // namespace brunvel
