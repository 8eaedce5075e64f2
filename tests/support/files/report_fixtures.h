// Small stored dc/dt and WDA reports and the cell data files they name, for
// the report parser and library tests.
#pragma once

#include <string>
#include <vector>

namespace brunvel::testing {

// Writes a small run's cell data file with this description and run stamp.
void ReportCellDataWrite(const std::string& path, const std::string& description, const char* date8,
                         const char* time6);

// One data row per entry, fields joined by tabs.
using ReportRows = std::vector<std::vector<std::string>>;

// A dc/dt report text naming ownPath and cellPath, with the given heading
// fields (the standard eight when empty) and rows; CR LF line ends.
std::string DcdtReportText(const std::string& stamp, const std::string& ownPath, const std::string& cellPath,
                           const ReportRows& rows, std::vector<std::string> heading = {});
// A WDA report text; norms says whether the norms are shown.
std::string WdaReportText(const std::string& stamp, const std::string& ownPath, const std::string& cellPath,
                          const ReportRows& rows, bool log10, bool norms);

void TextFileWrite(const std::string& path, const std::string& text);

}  // namespace brunvel::testing
