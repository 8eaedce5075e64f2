// The library of stored dc/dt and WDA reports: finding report files below a
// folder, writing the two list files, and reading a list back into records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/report_file_parse.h"

namespace brunvel {

inline constexpr const char* kDcdtReportSuffix = "_gOfs.txt";
inline constexpr const char* kWdaReportSuffix = "_WDA-avg.txt";
inline constexpr const char* kDcdtReportList = "dcdtReports.txt";
inline constexpr const char* kWdaReportList = "WDAReports.txt";
// Records one list read keeps; further lines are dropped with one message.
inline constexpr int kReportRecordLimit = 10000;

// Appends the path of every regular file below directory whose name ends in
// suffix, depth first. Symlinked folders are not followed and unreadable
// folders are skipped.
void FilesBySuffixFind(const std::string& directory, const std::string& suffix, std::vector<std::string>& list);

// What one kind's scan did.
struct ReportScanResult {
  int32_t found = 0;      // reports found
  bool written = false;   // the list file was written
  std::string problem;    // why it was not, when it was not
};

// Scans directory for one kind and writes its list in libraryDir: replaced
// whole with rebuild, else appended. Lines end with LF.
ReportScanResult ReportLibraryScan(const std::string& suffix, const std::string& listName, const std::string& directory,
                                   const std::string& libraryDir, bool rebuild);

// Both kinds as chosen; the text tells the user what each list got.
std::string ReportLibraryRescan(bool scanDcdt, bool scanWda, bool rebuild, const std::string& directory,
                                const std::string& libraryDir);

// Codes of ReportListRead besides 0.
inline constexpr int kReportListMissing = -2;
inline constexpr int kReportListUnreadable = -3;

// The path of a kind's list file.
std::string ReportListPath(bool isWda, const std::string& libraryDir);

// Reads the list of one kind, parses every listed report and keeps those
// that parse (newest analysis first). Returns 0, kReportListMissing or
// kReportListUnreadable (records then empty).
int ReportListRead(bool isWda, const std::string& libraryDir, std::vector<ComparePlotRecord>& records);

// The part of a report's file name between its first and last "_".
std::string ReportAnalysisInfo(const std::string& reportPath);
std::string PathFileName(const std::string& path);

// True for a parsed report that is a regular file named like a report: the
// only kind the comparison hands to the system's opener.
bool ReportOpenable(const ComparePlotRecord& record);

// Legend keys of the selector's rows: empty for unchecked rows; checked rows
// of one cell data file name share a letter (in name order, "+" after the
// 52nd name) and are numbered in row order: "  A1", "  A2", "  B1".
std::vector<std::string> ReportKeysAssign(const std::vector<std::string>& names, const std::vector<bool>& checked);

// The message of a failed list read.
std::string ReportListProblemText(int code, const std::string& libraryDir, const std::string& listPath);

}  // namespace brunvel
