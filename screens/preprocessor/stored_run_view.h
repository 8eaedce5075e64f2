// What a cell data file read into the preprocessor brings of its own view:
// the moment the run was taken, and the plot scale, axis styles and scan
// count display it stored, where the program that wrote it can be trusted.
#pragma once

#include <ctime>
#include <optional>

#include "screens/preprocessor/preprocessor_engine.h"

namespace brunvel {

// The local time of the title's date ("YYYYMMDD") and time ("HHMMSS"); a
// year before 1970 gives 1 January 1970, 00:00:00. Nothing when the text is
// unreadable or a field lies outside its calendar range.
std::optional<std::time_t> RunTimeFromTitle(const char (&date)[8], const char (&time)[6]);

// Files written before program version 280 stored scales and styles that do
// not fit their data; from 280 on they are the user's.
bool StoredViewApplies(const CellScanData2& run);
// The stored plot scale when it applies and its x maximum is above 0.
std::optional<PlotRanges> StoredPlotScale(const CellScanData2& run);

}  // namespace brunvel
