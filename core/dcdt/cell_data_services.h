// The dc/dt core's calling convention over the run source it was handed:
// scans and columns numbered as the core numbers them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/services/cell_data_source.h"

// Points and header values of a scan, numbered from 1 (scan among the run's
// scans, wavelength column). With radius, signal and weight all given it
// copies the scan's points (at most `capacity`) and returns their number (0
// when none, negative on failure); with rpm given it stores the scan's
// values, time = omegaSqT / (2 pi rpm / 60)^2 (0 for a scan at rest).
int32_t CellDataScanGet(const brunvel::CellDataSource* cellData, int32_t scan, int32_t wavelength, int32_t capacity,
                        float* radius, float* signal, float* weight, int32_t* rpm, int32_t* seconds, double* time,
                        int32_t* scanNumber, double* temperature, double* omegaSqT);
// The cell header values, and the largest point count of any scan and column.
int32_t CellDataMaxPointsGet(const brunvel::CellDataSource* cellData, brunvel::DcdtCellHeader& header);
// nColumns, nPairs (selected scans / 2, rounded down) and the largest point
// count; returns their product, the size of the core's per-pair work arrays.
int32_t CellDataDimensionsGet(const brunvel::CellDataSource* cellData, int32_t& nColumns, int32_t& nPairs,
                              int32_t& maxPoints);
// The next wavelength column after i selected for dc/dt, -1 at the end.
int32_t CellDataNextSelectedWavelength(const brunvel::CellDataSource* cellData, const int32_t& i);
// The wavelength (0.1 nm) of column `column` when the 0-based scan holds data there, else 0.
int32_t CellDataScanHasWavelength(const brunvel::CellDataSource* cellData, const int32_t& scan, const int16_t& column);
int32_t CellDataSelectedScanCount(const brunvel::CellDataSource* cellData);
// The 0-based next selected scan after i (-1 starts the walk), -1 at the end.
int32_t CellDataNextSelectedScan(const brunvel::CellDataSource* cellData, const int32_t& i);
// The selected scans as bits, scan k in bit k % 32 of word k / 32; returns 0.
int32_t CellDataSelectedScansCopy(const brunvel::CellDataSource* cellData, std::vector<uint32_t>& words);
