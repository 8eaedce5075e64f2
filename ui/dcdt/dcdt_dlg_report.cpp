// "Report file": the report of the analysis on screen, named in the output-
// name dialog, written by the screen class through the core's report writers
// and linked into the report library's list of its kind.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "files/dcdt_report_wide.h"
#include "screens/dcdt/dcdt_report_link.h"
#include "screens/preprocessor/cell_file_name_rules.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {

bool CdcdtDlg::ReportWrite(std::vector<std::string>& written) {
  const CellScanData2* run = screen_.Run().get();
  if (!dataLoaded_ || run == nullptr) {
    CoreMessageShow(PromptIcon::Error, "You have to load a cell data file before you can produce a report.");
    return false;
  }
  int firstIndex = -1, lastIndex = -1;
  if (run->SelectedScanBounds(firstIndex, lastIndex) <= 0 || screen_.DcdtResult().tables == nullptr ||
      screen_.ScansTaken() <= 0) {
    CoreMessageShow(PromptIcon::Error, "No scans were taken for the analysis, so there is nothing to report.");
    return false;
  }
  const bool wide = screen_.Wide();
  const std::string runPrefix(run->title.centrifugeRunDate,
                              strnlen(run->title.centrifugeRunDate, sizeof run->title.centrifugeRunDate));
  const std::string name = DcdtReportNameField(std::filesystem::path(cellDataPath_).filename().string(), runPrefix,
                                               wide, run->ScanNumber(firstIndex), run->ScanNumber(lastIndex));
  const std::string prefix = runPrefix.empty() ? name : runPrefix + "_" + name;
  const std::string folder =
      experimentPath_.empty() ? std::filesystem::path(cellDataPath_).parent_path().string() : experimentPath_;
  // A WDA report is two files: one per radial point set, then the averages.
  CCellFilenameDlg names(wide ? CCellFilenameDlg::kAllPointsChoice : 0, "dc/dt output report", prefix,
                         wide ? "{ WDA | WDA-avg }" : "gOfs", "txt", folder, false, wide ? 2 : 1, this);
  names.setObjectName("133");
  if (names.exec() != QDialog::Accepted) return false;
  const std::string& path1 = names.paths[0];
  const std::string path2 = wide ? names.paths[1] : std::string();
  const int status = screen_.ReportWrite(cellDataPath_, path1, path2, !names.allPoints);
  // The writers have said why they failed (the WDA's stays silent on a denied
  // open); an unwritten report is never listed.
  if (wide && status == kWdaReportAccessDenied) CoreMessageShow(PromptIcon::Error, "Cannot write " + path1);
  if (status != 0) return false;
  written.push_back(path1);
  if (wide) written.push_back(path2);
  ReportLibraryLink(wide ? 'W' : 'D', wide ? path2 : path1, thePreferences.plotOptions.dcdtReportDir);
  resultsChanged_ = false;
  return true;
}

}  // namespace brunvel
