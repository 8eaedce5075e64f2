// The report's table of fit parameters (initial and best values with their
// limits, the spread of repeated fits, or the F-statistics limits) and the
// section "Other control parameters", as report lines in report markup.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The F-statistics results of a table with w < 0, indexed by parameter number
// from 1 (element 0 is parameter 1): the F reached (NO_VALUE when the search
// did not complete), the lower and upper limits, and whether the desired F
// was not reached at each limit.
struct FStatTableInputs {
  std::span<const double> fValue;
  std::span<const double> lower;
  std::span<const double> upper;
  std::span<const int32_t> lowerMissed;
  std::span<const int32_t> upperMissed;
};

// The table's lines in order, footnotes included. mode 0: every record, with
// initial values; otherwise the fitted records 1..NPARAMS with BESTVALUE0 as
// start values. w 0: a single fit; w > 0: mean and standard deviation of w
// repeated fits ("[none]" for the deviation of fewer than two); w < 0: the
// F-statistics of `fstat` (rows without a positive confidence level are left
// out). Values are texts of width 14 and 5 digits, rich or plain as the
// report is.
std::vector<std::string> ReportParameterTableLines(int32_t mode, int32_t w, const FStatTableInputs* fstat);

// The lines of the section "Other control parameters".
std::vector<std::string> ReportControlParameterLines();

// Writes the table's lines at report lines firstLine, firstLine + 1, ..., so
// that a later call with the same first line replaces the table in place.
void REPORTPARAMETERTABLE(const int32_t& firstLine, const int32_t& mode, const int32_t& w,
                          const FStatTableInputs* fstat);
// Appends the section "Other control parameters" to the report.
void REPORTCONTROLPARAMETERS();
