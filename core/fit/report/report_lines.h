// The core's side of the fit report: creating the report file with its
// placeholder, writing, replacing and appending numbered lines in the report
// document, setting its margin and tab stops, and finishing the report with
// the fit screen's image line and the saved file.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace REPORTLINES {
// The report being written.
struct ReportLineRecords {
  // The report file's path, set when a report is created; a fixed placeholder
  // path while no report is wanted.
  brunvel::FixedText<290> REPORTFILENAME;
  int32_t REPORTLINEMAX = 0;  // highest line written since the report was created
  int32_t REPORTLINECUR = 0;  // line of the latest write
};
inline constinit ReportLineRecords theReportLineRecords{};
inline const bool theReportLineRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theReportLineRecords); });
inline auto& REPORTFILENAME = theReportLineRecords.REPORTFILENAME;
inline auto& REPORTLINEMAX = theReportLineRecords.REPORTLINEMAX;
inline auto& REPORTLINECUR = theReportLineRecords.REPORTLINECUR;

inline constexpr std::string_view kNoReportPath = "C:\\NoDir\\NoReport.xxx";
inline constexpr std::string_view kPlaceholderLine = "This file will be completed when the fit is finished";
// The line number of REPORTLINE that appends after the highest line written.
inline constexpr int32_t kAppendLine = -1;
}  // namespace REPORTLINES

// Writes one report line; does nothing but set the placeholder path when the
// control file wants no report (XF_OPARREPT's PRODUCE). line 0 creates the
// report: the file named from OUTPUTBASE, "_Report", the output number in at
// least three digits (when NUMBERSEQ) and "rtf" (TYPE 0) or "txt", holding
// only a placeholder line, and an empty document. line n > 0 replaces line n;
// -1 appends after the highest line written; -2 finishes: a blank line and
// the line naming the fit screen's image after the highest line, then the
// document saved over the placeholder. Only the text before its trailing
// blanks is used. A report file that cannot be written is named with its
// path on the fit screen and traced; the document and the fit's results stand.
void REPORTLINE(const int32_t& line, std::string_view text);
// The same for a caller that passes the text as a 1024-character field.
void REPORTLINE_C(const int32_t& line, const char* text);
// The line an append would write: the highest line written plus 1.
int32_t REPORTNEXTLINE();
// The report's left margin (148 pixels).
void REPORTMARGIN_SET();
// Tab stops (twips) of report lines first..last: the first min(count, 32)
// positions; nothing when count <= 0.
void REPORTTABSTOPS(const int32_t& first, const int32_t& last, const int32_t& count, const int32_t* positions);
