// The two logs of a fit run, the text log on unit 9 and the XML log on unit 5:
// their names, their heads, the loading-concentration table and the closing
// lines that the fit set-up writes. Later parts of the fit append to them and
// the fit driver closes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brunvel {

inline constexpr int32_t kTextLogUnit = 9;
inline constexpr int32_t kXmlLogUnit = 5;

// OUTPUTBASE + "_Log" + the output number in at least three digits + extension (".txt", ".xml").
std::string FitLogPath(std::string_view extension);

// Creates the logs the switches ask for (status "REPLACE") and writes their
// heads: the two output header lines in the text log; GeneralLog (left open)
// and its Header element in the XML log. Returns 0 or the first open failure.
int32_t FitLogsOpen(bool textLog, bool xmlLog);

// The loading-concentration table of every run and component, in run-major
// order, in the open logs; values as the control file gives them.
void FitLogLoadConcTable(bool textLog, bool xmlLog, int32_t runs, int32_t components);

// The closing lines of the heads: runs, grid points and initial time interval.
void FitLogClosingLines(bool textLog, bool xmlLog);

// "*** Terminating fitting because nn model component(s) are incorrect".
std::string IncorrectComponentsText(int32_t count);

// Six characters for a loading-concentration calculation code: "input",
// "sum", "wtAvg", "ratio", "Cpy" + (code - 9) for 10..105, else "???".
std::string CALCTYPE_TEXT(int32_t code);

}  // namespace brunvel
