// Developer test 2: the report writer driven with its own markup.
#include "screens/developer/rtf_report_test.h"

#include "core/data/records/data_transfer_control.h"
#include "core/fit/report/report_lines.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// The line entry takes every text as a 1024-character field padded with blanks.
void Append(const std::string& text) {
  std::string field(1024, ' ');
  field.replace(0, text.size(), text);
  REPORTLINE_C(-1, field.c_str());
}

}  // namespace

std::string RTFReportTest(const std::string& folder) {
  const std::string base = folder + "/RTFReportTest";
  OUTPUTNAMES::OUTPUTBASE = base;
  OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.size());
  OUTPUTSWITCHTYPE& report = DATAXFERCONTROL::XF_OPARREPT;
  report.PRODUCE = 1;
  report.NUMBERSEQ = 0;
  report.TYPE = 0;  // rich text
  REPORTLINE_C(0, "");
  Append("This is a test line");
  Append("Test of colors: \\c0000FFred \\c00FF00green \\cFF0000blue \\c000000black");
  Append("Red is bold: \\b\\c0000FFred \\n\\c00FF00green \\cFF0000blue \\c000000black");
  REPORTLINE_C(-2, "");
  return REPORTLINES::REPORTFILENAME.trimmed();
}

}  // namespace brunvel
