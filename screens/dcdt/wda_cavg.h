// The signal of every taken scan averaged over a few data radii around each
// WDA radial point, as the wide distribution analysis reads it (cAvg).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/data/services/cell_data_source.h"
#include "screens/dcdt/radial_grid_scans.h"

namespace brunvel {

// Allocates the core's cAvg for nScans scans, the radial points and nWL
// wavelength columns, lists the run's wavelengths for the core, and fills
// cAvg from the scans the last dc/dt placed on rGrid (gridScans): the mean
// over avgMinus points below and avgPlus above the first data radius at or
// beyond each radial point. Returns the data radius used for each radial
// point; empty when there is no radial point or cAvg cannot be allocated.
std::vector<double> CAvgFill(const CellDataSource& source, int32_t nWL, int32_t nScans,
                             std::span<const double> radii, std::span<const double> rGrid,
                             const RadialGridScans& gridScans, int avgMinus, int avgPlus);

}  // namespace brunvel
