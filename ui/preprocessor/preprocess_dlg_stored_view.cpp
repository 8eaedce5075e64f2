// A cell data file's own view brought to the screen after it is read: the
// axis styles and the scan count display it stored.
#include "screens/preprocessor/stored_run_view.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {

void CPreprocessDlg::PlacementMarksShow() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr || engine_.speedIndex != 0 || !StoredViewApplies(*run)) return;
  screen_.showNumberOfScans = run->cellInfo.showScansPlotted != 0;
  AxisStylesApply(run->cellInfo.xGridType, run->cellInfo.yGridType);
  if (showData_) ScanPlotStart();
}

}  // namespace brunvel
