// The dc/dt computation: reads every selected scan of the run through the
// cell-data services, places the scans of each wavelength on one uniform
// radial grid from the smallest meniscus to the largest cell base, and
// (unless the user chose the wide distribution analysis) turns the scan
// pairs of each wavelength into dc/dt curves on the s* grid. Wavelengths run
// in parallel, each in its own planes of the arrays.
#pragma once

#include <cstdint>

#include "core/dcdt/cell_data_services.h"

namespace brunvel {
// Capacities of the screen's arrays that the computation fills.
inline constexpr int32_t kDcdtScanRows = 9801;         // scans per wavelength of the per-scan arrays
inline constexpr int32_t kDcdtMaxRGridPoints = 10000;  // radial grid points
inline constexpr int32_t kDcdtMaxSGridPoints = 9808;   // dc/dt s* grid points

// Statuses of the computation besides 0 and a cell-data service's negative code.
inline constexpr int32_t kDcdtTooFewScans = 41;  // fewer than two selected scans, or more than the rows
inline constexpr int32_t kDcdtBadGrid = 42;      // radial or s* grid points outside 2..capacity, or no speed stage
inline constexpr int32_t kDcdtScanAtRest = 43;   // a selected scan recorded at 0 rpm or without omega^2 t
inline constexpr int32_t kDcdtScanWithoutPoints = 44;  // a selected scan has no points at a wavelength
inline constexpr int32_t kDcdtAllocationFailed = 45;   // an array could not be allocated
inline constexpr int32_t kDcdtStopped = 46;            // the user stopped the run (no message)
inline constexpr int32_t kDcdtNoMeniscus = 47;         // a stage of the selected scans has no meniscus located
}  // namespace brunvel

// Arguments in the screen's order. pointCounts holds kDcdtScanRows rows per
// wavelength column (row k of column w: points of selected scan k at w);
// temperatures, rpms and omegaSqTs hold kDcdtScanRows values; rGrid holds
// nRGridPoints. Outputs: omSqTMean, nScansToFit, secondHalf (nScansToFit -
// nScanPairs, not written for WDA), sedTimeHarmonic, rGrid and its step.
// Returns 0, a status above (after a message to the user; kDcdtStopped, when
// COMMON_UNCLASSIFIED::STOPWANTED was set before a wavelength, without one),
// or the negative code of a cell-data service.
int32_t dcdt_dcdtCompute(const brunvel::CellDataSource* cellData, const int32_t& doWide, const int32_t& flotation,
                         const int32_t& nRGridPoints, int32_t* pointCounts, double* temperatures, int32_t* rpms,
                         double* omegaSqTs, double& omSqTMean, int32_t& nScansToFit, int32_t& secondHalf,
                         double& sedTimeHarmonic, double* rGrid, double& gridStep, const double& deltaSStar,
                         const double& sStarFactor);
