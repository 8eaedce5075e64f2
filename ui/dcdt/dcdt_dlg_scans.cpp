// The dc/dt screen's scan choice: a right click on the cell data list of an
// analysed run opens the preprocessor's check-box or grid scan dialog, on the
// speed stage dc/dt analyses; the confirmed choice (with bad marks that stay
// out of the file) runs dc/dt again, or is refused with the reason.
#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/scan_selection.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/analysis_scan_choice.h"
#include "util/tracked_files.h"

namespace brunvel {

void CdcdtDlg::ScanSelect() {
  SessionLogWriteText(true, "dc/dt ScanSelect");
  std::vector<uint32_t> words;
  ScanSelection selection;
  screen_.ScanChoiceOpen(selection, words, thePreferences.speedTolerance);
  const int result = AnalysisScanChoice(this, selection, "Choose the scans which are to be used");
  if (result != QDialog::Accepted) return;

  const DcdtScreen::ScanChoiceOutcome outcome = screen_.ScanChoiceApply(selection);
  if (!outcome.message.empty()) CoreMessageShow(PromptIcon::Error, outcome.message);
  if (!outcome.rerun) return;
  CellDataProcess(true);
  resultsChanged_ = true;
}

}  // namespace brunvel
