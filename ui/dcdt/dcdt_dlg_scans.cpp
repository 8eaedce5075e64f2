// The dc/dt screen's scan choice: a right click on the cell data list of an
// analysed run opens the preprocessor's check-box or grid scan dialog; the
// confirmed choice (with bad marks that stay out of the file) runs dc/dt again.
#include <span>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/scan_selection.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/analysis_scan_choice.h"
#include "util/tracked_files.h"

namespace brunvel {

void CdcdtDlg::ScanSelect() {
  SessionLogWriteText(true, "dc/dt ScanSelect");
  CellScanData2& run = *screen_.Run();
  CellInfo& info = run.cellInfo;
  std::vector<uint32_t> words;
  run.SelectionToMask(words);
  const bool equilibrium = (info.flags & kCellEquilibrium) != 0;
  ScanSelection selection;
  selection.Init(run, screen_.Wide() ? ScanSelection::kAllSets : 0, std::span<uint32_t>(words), info.badScanSet,
                 equilibrium, &run.blankInfo, thePreferences.speedTolerance);
  const int result = AnalysisScanChoice(this, selection, "Choose the scans which are to be used");
  if (result != QDialog::Accepted) return;

  if (!screen_.ScanChoiceApply(selection))
    CoreMessageShow(PromptIcon::Error,
                    "You must choose at least 2 scans which are not marked bad.\n\nDefault choice of scans is being "
                    "restored.");
  CellDataProcess(true);
  resultsChanged_ = true;
}

}  // namespace brunvel
