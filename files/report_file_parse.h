// Reading stored dc/dt and WDA reports back: the record of one listed
// report, the parser that fills it, and the row, field and path helpers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/plot_options.h"

namespace brunvel {

// Values read from one data row; a column at position kReportRowValues or
// beyond counts as absent.
inline constexpr int kReportRowValues = 20;
// Rows of one report that are scanned for ranges and plotted.
inline constexpr int kReportRowLimit = 1000;
// Longest expanded path.
inline constexpr size_t kReportPathLimit = 260;

// Codes of ReportFileParse besides 0, the open code and the header reader's code.
enum ReportParseCode : int {
  kReportNoIdentification = -2,   // no "Brunvel " line
  kReportNoOwnPath = -3,          // no "This is file " line
  kReportNoInput = -4,            // no input line
  kReportNoRows = -6,             // no data row
  kReportNoHeading = -7,          // no column-heading line
  kReportNoInterpolation = -8,    // WDA: no interpolation line
  kReportMissingColumn = -9,      // a required column is absent (after its message)
  kReportXml = -10                // an XML file, never listed
};

using ReportRow = std::array<double, kReportRowValues>;

// One listed report as the comparison shows it.
struct ComparePlotRecord {
  std::string reportPath;    // as listed
  std::string cellDataPath;  // placeholders expanded, moved along with the report; empty when unreadable
  std::string description;   // of the cell data file
  int32_t wavelengthTenths = 0;
  size_t dataStart = 0;  // byte position of the first data row
  bool xIsLog10 = false;
  bool normsAvailable = false;
  std::string collectedDate;  // yyyy-mm-dd
  std::string collectedTime;  // hh:mm:ss
  std::string analysisDate;   // at most 10 characters
  std::string analysisTime;   // at most 8 characters
  int32_t sStarColumn = -1, gColumn = -1, gHatColumn = -1, lnSColumn = -1, sgColumn = -1, sgHatColumn = -1,
          normSgHatColumn = -1, sgHatLn10Column = -1, normSgColumn = -1, sgLn10Column = -1;
  // Slot use: 0 s* / g, 2 s* / gHat, 4 log s* / s* g, 5 Norm s* g, 6 s* gHat,
  // 7 Norm s* gHat, 8 the current plot (dc/dt: log s* / s* g).
  std::array<PlotRange, 10> ranges{};
};

// Fills record from the report at reportPath. Returns 0 when the record can
// be listed; the open code, the cell data header reader's code, or a
// ReportParseCode otherwise. The report is closed on every path.
int ReportFileParse(bool isWda, const std::string& reportPath, ComparePlotRecord& record);

// Reads the row that starts at position in text and moves position past it.
// Returns 1 at the end of the data (end of text or a blank line; values
// unchanged), else 0. NaN and infinities read as 0, as does a missing field.
int ReportDataRowRead(std::string_view text, size_t& position, ReportRow& values);

// Appends the tab-separated fields of text, trimmed of white space, to fields
// (a run of tabs separates as one tab); returns its count.
size_t TabFieldsSplit(std::string_view text, std::vector<std::string>& fields);

// Zero-based index of the first field that begins with heading, -1 when none.
int32_t ColumnIndexFind(const std::vector<std::string>& fields, std::string_view heading);

// Replaces "[1]", "[2]" and "[3]" by definitions 0..2 (a missing one by
// nothing); the result is cut to kReportPathLimit characters.
std::string PathPlaceholdersExpand(std::string_view path, const std::array<std::string, 3>& definitions);

// True when a's analysis is newer than b's (date then time compared byte by byte).
bool ComparePlotRecordNewerFirst(const ComparePlotRecord& a, const ComparePlotRecord& b);

// The cell data path a moved report uses: the recorded path with the recorded
// report folder replaced by the folder the report is listed in, as far as the
// two folders differ at their ends. The recorded path stays when the folders
// agree or the recorded path does not begin with the recorded report folder.
std::string ReportCellDataRelocate(std::string_view recordedReport, std::string_view listedReport,
                                   std::string_view recordedCellData);

// WDA: the y column, y label and slot ranges of each plotted quantity.
// Kind 0..7: g, s* g, Norm s* g, s* g ln 10, gHat, s* gHat, Norm s* gHat, s* gHat ln 10.
int32_t WdaYColumn(const ComparePlotRecord& record, int32_t plotKind);
// Copies the kind's x and y ranges into slot 8 (xAxisKind 0: ln s*, 2: s*).
void PlotRangeSelect(ComparePlotRecord& record, int32_t plotKind, int32_t xAxisKind);

}  // namespace brunvel
