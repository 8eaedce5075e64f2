// Stored report fixtures for the report parser and library tests.
#include "tests/support/files/report_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "files/cell_data_file_writer.h"
#include "tests/support/files/cell_data_file_test_runs.h"

namespace brunvel::testing {
namespace {

// Tabs go between fields only, so an empty list gives a bare line end.
std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "\t" : "") + fields[i];
  return line + "\r\n";
}

}  // namespace

// Exactly 8 and 6 characters are copied without a terminator, so date8 and time6 must be at least
// that long. A failed write is a fatal test failure, but it returns only from this function and
// the caller carries on.
void ReportCellDataWrite(const std::string& path, const std::string& description, const char* date8,
                         const char* time6) {
  CellScanData2 run = testruns::SingleWavelengthRun();
  std::memcpy(run.title.centrifugeRunDate, date8, 8);
  std::memcpy(run.title.centrifugeRunTime, time6, 6);
  CellDataWriteRequest request = testruns::Request(false);
  request.description = description;
  // The request carries no run time of its own beside the date and time put into the title.
  request.runTime.reset();
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
}

std::string DcdtReportText(const std::string& stamp, const std::string& ownPath, const std::string& cellPath,
                           const ReportRows& rows, std::vector<std::string> heading) {
  // The heading is taken by value so that the default can be filled in here. The \xB7 is a single
  // Latin-1 byte, not UTF-8; the escape ends at the g because g is no hex digit.
  if (heading.empty())
    heading = {"s*  (svedbergs)", "<g(s*)> (OD/S)", "S.E.M.", "S.E.M./5", "<g^(s*)> (OD/S)",
               "S.E.M./5",        "ln(s*)",         "s*\xB7g(s*)"};
  std::string text = "Brunvel   " + stamp + "\r\nControl file: \\[no control file]\r\n";
  text += "This is file " + ownPath + "\r\nInput is from file " + cellPath + "\r\nA run\r\n";
  text += "Wavelength = 280.0 nm\r\n" + Join(heading);
  for (const auto& row : rows) text += Join(row);
  return text + "\r\n";
}

// The two switches change only the text around the rows: log10 renames the fourth of the 20
// headings, and norms false adds a line. The rows are written as given, so the caller supplies
// values that agree with both.
std::string WdaReportText(const std::string& stamp, const std::string& ownPath, const std::string& cellPath,
                          const ReportRows& rows, bool log10, bool norms) {
  std::string text = "Brunvel   " + stamp + "\r\nControl file: \\[no control file]\r\n";
  text += "This is file " + ownPath + "\r\nInput from " + cellPath + " : [scan files unknown]\r\nA run\r\n";
  text += "Wavelength = 230.5 nm\r\nInterpolating onto ln(s*) grid from  1.0E-13 to  1.0E-11\r\n";
  if (!norms) text += "Norms shown as 0 because no range for averages was chosen.\r\n";
  text += Join({"iGrid", "nAvgd", "s*", log10 ? "log10(s*)" : "ln(s*)", "gHat(s*)", "S.E.M.", "g(s*)", "S.E.M.",
                "<s* gHat(s*)>", "S.E.M.", "Norm <s* gHat(s*)>", "S.E.M.", "<s* gHat(s*)>*ln 10", "S.E.M.",
                "<s* g(s*)>", "S.E.M.", "Norm <s* g(s*)>", "S.E.M.", "<s* g(s*)>*ln 10", "S.E.M."});
  for (const auto& row : rows) text += Join(row);
  return text + "\r\n";
}

void TextFileWrite(const std::string& path, const std::string& text) {
  // Binary mode keeps the CR LF ends as they are; text mode on Windows would turn them into CR CR
  // LF.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace brunvel::testing
