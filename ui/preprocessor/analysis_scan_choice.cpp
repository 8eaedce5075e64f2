// The scan dialog of an analysis screen, chosen by the user's preference.
#include "ui/preprocessor/analysis_scan_choice.h"

#include <QDialog>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/scan_selection.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/scan_select_dlg.h"

namespace brunvel {

int AnalysisScanChoice(QWidget* parent, ScanSelection& selection, const QString& caption) {
  const double scale = thePreferences.displayScale > 0 ? thePreferences.displayScale : 1.0;
  const ScanDialogKind kind = ScanDialogFor(thePreferences.scanSelectChoice, selection.scanCount);
  if (kind == ScanDialogKind::TooMany) {
    CoreMessageShow(PromptIcon::Error, ScanDialogTooManyText(selection.scanCount));
    return QDialog::Rejected;
  }
  if (kind == ScanDialogKind::CheckBoxes) {
    CFileSelectDlg dialog(parent);
    dialog.selection = &selection;
    dialog.caption = caption;
    dialog.instructions =
        "^\nBad scan marks will NOT be stored in cell data file; use Preprocessor to permanently mark a scan bad.";
    dialog.scale = scale;
    // Of the analysis screens only dc/dt keeps to one speed set (the fits
    // and the WDA offer every set): the one it analyses.
    dialog.speedSetNote = SpeedSetNote::DcdtAnalysedSpeed;
    return dialog.DoModal();
  }
  CScanSelectDlg dialog(parent);
  dialog.selection = &selection;
  dialog.caption = caption;
  dialog.instructions =
      "Right-click on a scan to mark it bad, or to change it from bad to good.\nBad scan marks will NOT be stored in "
      "cell data file; use Preprocessor to permanently mark a scan bad.";
  dialog.scale = scale;
  return dialog.DoModal();
}

}  // namespace brunvel
