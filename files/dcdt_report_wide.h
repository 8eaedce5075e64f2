// The two files of a report on a wide distribution analysis (WDA): the
// report file with s* x gHat(s*) of each listed radial point against ln or
// log10 of s*, and the averages file with the averages over the chosen
// radial points, their standard deviations of the mean, the norms, the
// weight averages and a 20-column table. Lines end with CR LF; "±" is the
// single byte 0xB1. Each file is written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dcdt/cell_data_services.h"

namespace brunvel {
// Status of a report whose work arrays could not be had.
inline constexpr int32_t kWdaReportNoMemory = 53;
// Status of a report file that could not be written whole after it opened.
inline constexpr int32_t kWdaReportWriteFailed = 54;
// The open status that means access denied; it is not shown.
inline constexpr int32_t kWdaReportAccessDenied = 9;
}  // namespace brunvel

// 20 characters: blanks when n < 2 or value < 0, else value in ES20.6.
std::string SEMTEXT(const double& value, const int32_t& n);

// One row of the grid-data table over the listed radial points (indices
// from 1): per point x(j) and y(j) in ES13.6 separated by a tab, or 13
// blanks and an empty cell when the point is out of range; returns the
// number of listed points with data. The row has no length limit.
int32_t WDAREPORTROW(const std::vector<int32_t>& listed, const std::vector<bool>& outOfRange, const double* x,
                     const double* y, std::string& row);

// append 0 creates the report file with its header block, else appends to
// it; gridData 0 lists the scans' own s*, else the log-uniform grid. Every
// per-radial-point array holds 200 values, weight-average tables 9 per
// wavelength (Sn, Sw, Sz, Sz+1, their errors in seconds, then Cp or Co).
// The norm range is ln s* (seconds). status: 0; the open status of a file
// that could not be opened (shown unless access was denied; nothing more is
// written); kWdaReportWriteFailed or kWdaReportNoMemory.
void DCDT_OUTPUTWRITEWIDE(const brunvel::CellDataSource* cellData, const int32_t& append, const int32_t& gridData,
                          std::string_view inputPath, std::string_view reportPath, std::string_view averagesPath,
                          const uint8_t& log10, const double* radialPositions, const uint8_t& chosenOnly,
                          const int32_t& gridRows, const int32_t& firstGridRow, const double& normLow,
                          const double& normHigh, const double* wtInteracting, const double* wtNonInteracting,
                          const double* menisci, const int32_t& firstScan, const int32_t& lastScan,
                          std::string_view scanFilePath, int32_t& status);
