// Developer test 2: three lines of report markup (plain, coloured, bold and
// coloured) through the report writer's line entry into a rich-text report.
#pragma once

#include <string>

namespace brunvel {

// Writes "<folder>/RTFReportTest_Report.rtf" as a fit would write its report
// (created with its placeholder, the lines appended, finished and saved);
// returns the report's path.
std::string RTFReportTest(const std::string& folder);

}  // namespace brunvel
