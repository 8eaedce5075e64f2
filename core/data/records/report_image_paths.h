// The fit report's paths that the fit screen's image for the report uses:
// the current report path, whose name the image takes, and the path of the
// image saved, which the report writer reads back. The fit thread waits
// while the interface saves the image, so the two never write at once.
#pragma once

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace REPORTIMAGE {

inline constexpr size_t kPathChars = 261;

struct ReportImagePathsRecords {
  // Set by the report writer; blank while no report is written.
  brunvel::FixedText<kPathChars> REPORTPATH;
  // The saved image's path with its extension, blank-padded; blank when none was saved.
  brunvel::FixedText<kPathChars> IMAGEPATH;
};
inline constinit ReportImagePathsRecords theReportImagePathsRecords{};
inline const bool theReportImagePathsRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theReportImagePathsRecords); });
// The module's names, each a field of theReportImagePathsRecords.
inline auto& REPORTPATH = theReportImagePathsRecords.REPORTPATH;
inline auto& IMAGEPATH = theReportImagePathsRecords.IMAGEPATH;

}  // namespace REPORTIMAGE
