// The dc/dt screen's reports without widgets: the default name offered for a
// report and the line that links a written report into the report library's
// lists ("dcdtReports.txt", "WDAReports.txt").
#pragma once

#include <string>

namespace brunvel {

// The name field of the report-name dialog for the cell data file
// `fileName` (with its extension): a leading "<runPrefix>_" dropped (the
// prefix being eight characters), the extension's four characters dropped,
// and for a dc/dt report "_sc<firstScan>-<lastScan>" appended.
std::string DcdtReportNameField(const std::string& fileName, const std::string& runPrefix, bool wide, int firstScan,
                                int lastScan);

// Appends path and "\n" to directory + "/dcdtReports.txt" (kind 'D') or
// "/WDAReports.txt" (kind 'W'); an empty directory does nothing. Returns 1
// for another kind (nothing done), else 0, also after a list that could not
// be opened, which is told to the user (the reports stay written).
int ReportLibraryLink(char kind, const std::string& path, const std::string& directory);

}  // namespace brunvel
