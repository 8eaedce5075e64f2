// Report creation, numbered lines and the final save, written through the
// report document.
#include "core/fit/report/report_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"
#include "core/fit/report/parameter_texts.h"
#include "core/output/output_names.h"
#include "core/output/report_document.h"
#include "core/output/report_texts.h"

using namespace REPORTLINES;

namespace {

// Backslashes doubled, so that a path shows as it is in the report.
std::string Unmarked(std::string_view text) { return ESCAPEBACKSLASHES(static_cast<int32_t>(2 * text.size()), text); }

// A report that cannot be written stops the run; the run's end names it.
void ReportFileFailure(const std::string& path, const brunvel::WholeFileResult& result) {
  brunvel::CoreTrace("The report file " + path + " could not be written: " + result.error);
  UNITTABLE::OUTPUTFAILURE_ADD(brunvel::WriteFailureText(path, result.errorNumber));
}

// The placeholder this run put at the report's name, by identity: a failed
// save removes what stands at that name only while it is still that file,
// never a file or folder put there meanwhile.
struct Placeholder {
  bool made = false;
  dev_t device = 0;
  ino_t inode = 0;
};
Placeholder thePlaceholder;

enum class AtReportName { kNothing, kPlaceholder, kOther };

AtReportName WhatStandsAt(const std::string& path) {
  struct stat now{};
  if (::lstat(path.c_str(), &now) != 0) return AtReportName::kNothing;
  return thePlaceholder.made && S_ISREG(now.st_mode) && now.st_dev == thePlaceholder.device &&
                 now.st_ino == thePlaceholder.inode
             ? AtReportName::kPlaceholder
             : AtReportName::kOther;
}

void PlaceholderRemove(const std::string& path) {
  if (WhatStandsAt(path) == AtReportName::kPlaceholder) ::unlink(path.c_str());
  thePlaceholder = {};
}

void DocumentWrite(int32_t line, std::string_view text) {
  brunvel::ReportWindowWrite(line, text.data(), static_cast<int32_t>(text.size()));
}

void ReportCreate(std::string_view extension) {
  const std::string path =
      OUTPUTFILEPATH("_Report", DATAXFERCONTROL::XF_OPARREPT.NUMBERSEQ != 0, "." + std::string(extension));
  REPORTFILENAME = path;
  REPORTIMAGE::REPORTPATH = path;

  // The temporary file becomes the placeholder: its identity is the placeholder's.
  struct stat made{};
  const brunvel::WholeFileResult placed = brunvel::WriteFileWhole(path, [&made](brunvel::WholeFileWriter& writer) {
    return writer.write(std::string(kPlaceholderLine) + "\n") && ::lstat(writer.temporaryPath().c_str(), &made) == 0;
  });
  thePlaceholder = {placed.ok, made.st_dev, made.st_ino};
  if (placed.ok)
    UNITTABLE::UNIT_OPEN_APPEND(path, "results");
  else
    ReportFileFailure(path, placed);
  REPORTLINEMAX = 0;
  DocumentWrite(0, {});
}

// The blank line and the image line after the highest line, then the save.
void ReportFinish() {
  brunvel::FitScreenImageForReport();
  const std::string image = REPORTIMAGE::IMAGEPATH.trimmed();
  DocumentWrite(REPORTLINEMAX + 1, " ");
  if (!image.empty()) {
    UNITTABLE::UNIT_OPEN_APPEND(image, "final screen shot");
    int32_t index = 0;
    std::string name, ext;
    OUTPUTFILELIST(1, image, index, name, ext);
    const std::string place =
        index > 0 ? "in [" + std::to_string(index) + "]\\\\" + Unmarked(name + ext) : Unmarked(image);
    DocumentWrite(REPORTLINEMAX + 2, "\\bFinal screen shot \\nis " + place);
  }
  const int32_t status = DATAXFERCONTROL::XF_OPARREPT.TYPE == 0 ? -1 : -2;
  const std::string path = REPORTFILENAME.trimmed();
  if (WhatStandsAt(path) == AtReportName::kOther) {
    // Put there during the fit by someone else: theirs, not the report's.
    const std::string text = "The file " + path +
                             " could not be written: a file or folder not the program's was put at its name during "
                             "the fit, and is left as it is.";
    brunvel::CoreTrace(text);
    UNITTABLE::OUTPUTFAILURE_ADD(text);
    thePlaceholder = {};
    return;
  }
  const brunvel::WholeFileResult saved =
      brunvel::ReportWindowWrite(status, path.data(), static_cast<int32_t>(path.size()));
  if (!saved.ok) {
    ReportFileFailure(path, saved);
    // The placeholder would promise a report that never comes.
    PlaceholderRemove(path);
  }
}

}  // namespace

void REPORTLINE(const int32_t& line, std::string_view text) {
  if (DATAXFERCONTROL::XF_OPARREPT.PRODUCE == 0) {
    REPORTFILENAME = kNoReportPath;
    return;
  }
  const std::string_view extension = DATAXFERCONTROL::XF_OPARREPT.TYPE == 0 ? "rtf" : "txt";
  if (line == -2) {
    ReportFinish();
    return;
  }
  const int32_t target = line == -1 ? REPORTLINEMAX + 1 : line;
  if (target == 0) {
    ReportCreate(extension);
    return;
  }
  if (target < 0) return;
  REPORTLINECUR = target;
  DocumentWrite(target, std::string(brunvel::TrailingBlanksTrimmed(text)));
  REPORTLINEMAX = std::max(REPORTLINEMAX, target);
}

void REPORTLINE_C(const int32_t& line, const char* text) {
  constexpr size_t kFieldLength = 1024;
  REPORTLINE(line, text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, kFieldLength)));
}

int32_t REPORTNEXTLINE() { return REPORTLINEMAX + 1; }

void REPORTMARGIN_SET() { brunvel::ReportMarginSet(); }

void REPORTTABSTOPS(const int32_t& first, const int32_t& last, const int32_t& count, const int32_t* positions) {
  brunvel::ReportTabStopsSet(first, last, count, positions);
}
