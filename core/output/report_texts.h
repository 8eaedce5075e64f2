// Texts that the core's reports share: the numbered list of directories
// through which a report names files as "[k]\name", and the short
// description of a selection of scans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/record_families.h"

namespace REPORTTEXTS {
inline constexpr int32_t kMaxOutputDirs = 65;

struct ReportTextsRecords {
  std::vector<std::string> OUTPUTDIRS;  // drive and directory with its trailing separator
  int32_t OUTPUTDIRNEXT = 1;            // the entry that the next iteration hands out
};
inline constinit ReportTextsRecords theReportTextsRecords{};
inline const bool theReportTextsRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theReportTextsRecords); });
// The module's names, each a field of theReportTextsRecords.
inline auto& OUTPUTDIRS = theReportTextsRecords.OUTPUTDIRS;
inline auto& OUTPUTDIRNEXT = theReportTextsRecords.OUTPUTDIRNEXT;

}  // namespace REPORTTEXTS

// mode 0: empties the list. mode 1: splits path into directory, name and
// extension (with its dot), adds the directory unless listed and gives its
// number from 1 (0 when the list is full). mode 2: the next directory of the
// list in name with its number, 0 and an empty name after the last. Paths
// may use "/" or "\" as separators.
void OUTPUTFILELIST(const int32_t& mode, std::string_view path, int32_t& index, std::string& name, std::string& ext);

// "Scans a - b" for every scan, "Every other scan", "Every third scan" or
// "Every i-th scan" from the first to the last selected for a regular stride
// (looked for when there are at least ten scans), else "Scans " and the runs
// of consecutive selected scans ("1-5, 7, 9-12"). Bit k of `bits` (word k/32)
// is scan first + k; the text is cut to n characters.
std::string SCANSELECTIONTEXT(const int32_t& n, const std::vector<uint32_t>& bits, const int32_t& first,
                              const int32_t& last);
