// The dc/dt report file: where the data came from, the run and analysis
// settings, the weight-average sedimentation coefficients (or a placeholder
// block of the same eleven lines) and, for every wavelength selected for
// dc/dt, a tab-separated table of the averaged g(s*) and gHat(s*) over the
// chosen s* range. Lines end with CR LF; "²", "±" and "·" are single
// Windows-1252 bytes. The file is written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dcdt/cell_data_services.h"
#include "core/dcdt/weight_averages.h"

namespace brunvel {
// Status of a report whose dc/dt results are not computed for the run.
inline constexpr int32_t kDcdtReportNoResults = 51;
// Status of a report whose file could not be written whole after it opened.
inline constexpr int32_t kDcdtReportWriteFailed = 52;
// One weight-average line of the report: name, value ± error in Svedbergs, tail.
std::string DcdtAverageText(const char* name, double value, double error, const char* tail);
// A number of the weight-average block: value times scale in an eight-wide
// edit descriptor, or "[none]" in that width for a value that does not exist.
std::string DcdtReportNumber(double value, const char* format, double scale = 1.0);
}  // namespace brunvel

// The screen's log-scale service for count values: v = x(i), negated when
// flotation is set and a is 0. With c 0, v is s* in seconds: v <= 0 gives
// outLog 0 and outY 0, else outLog = log10(v) + 13 (log10 set) or
// ln(v) + ln(1e13) and outY = y(i). With c non-zero v is ln s* already:
// outLog = v log10(e) + 13 or v + ln(1e13), outY = y(i).
void KeyedValuesGet(const int32_t& a, const int32_t& count, const int32_t& c, const double* x, const double* y,
                    const uint8_t& flotation, const uint8_t& log10, double* outLog, double* outY);

// Writes the report of the last dc/dt analysis to reportName. first is the
// zero-based start of the averaging range and count its points; the s*
// range is in seconds. status: 0, the open failure's code (after a message;
// nothing written), kDcdtReportWriteFailed (after a message; any old file
// kept) or kDcdtReportNoResults.
void DCDT_OUTPUTWRITE(const brunvel::CellDataSource* cellData, std::string_view inputName, std::string_view reportName,
                      const uint8_t& log10, const int32_t& first, const int32_t& firstScan, const double& firstOmegaSqT,
                      const int32_t& lastScan, const double& lastOmegaSqT, const int32_t& count, const double& omegaSq,
                      const double& sedTime, const DCDT::WeightAverageRecord& result1,
                      const DCDT::WeightAverageRecord& result2, const double& dcdtZero, const double& sStarLow,
                      const double& sStarHigh, int32_t& status);
