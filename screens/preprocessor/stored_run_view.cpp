// The run time and the stored view of a cell data file.
#include "screens/preprocessor/stored_run_view.h"

#include <cstdio>
#include <string>

#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// Decides what a stored file may tell about its own run: when it was taken and, from this program
// version on, how it was plotted. RunTimeFromTitle works on the title texts alone, while
// StoredPlotScale asks StoredViewApplies first and returns nothing for older files.
constexpr int kFirstTrustedVersion = 280;

}  // namespace

std::optional<std::time_t> RunTimeFromTitle(const char (&date)[8], const char (&time)[6]) {
  // The two fields carry no closing zero, so their sizes set the lengths. "20240315" and "142530"
  // join to 14 digits, which sscanf splits by width.
  const std::string text = std::string(date, sizeof date) + std::string(time, sizeof time);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute, &second) != 6)
    return std::nullopt;
  std::tm tm{};
  tm.tm_isdst = -1;  // the system decides daylight saving
  // Tested before the other fields, so their values do not matter for such a year.
  if (year < 1970) {
    tm.tm_year = 70;
    tm.tm_mday = 1;
    return std::mktime(&tm);
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return std::mktime(&tm);
}

bool StoredViewApplies(const CellScanData2& run) { return run.environment.pgmVersion >= kFirstTrustedVersion; }

std::optional<PlotRanges> StoredPlotScale(const CellScanData2& run) {
  const CellInfo& info = run.cellInfo;
  // Written as a negated comparison so that not-a-number is refused too.
  if (!StoredViewApplies(run) || !(info.plotScaleXmax > 0.0f)) return std::nullopt;
  return PlotRanges{info.plotScaleXmin, info.plotScaleXmax, info.plotScaleYmin, info.plotScaleYmax};
}

}  // namespace brunvel
