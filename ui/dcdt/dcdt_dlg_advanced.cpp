// The dc/dt screen's "Adv" and "C": the advanced settings of one analysis
// (solvent values, WDA averaging points, the WDA debug listings), applied by
// running the analysis again, and the comparison of stored plots from the
// report library.
#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "ui/dcdt/compare_plots_dlg.h"
#include "ui/dcdt/dcdt_advanced_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {

void CdcdtDlg::OnAdvanced() {
  if (advancedDlg_ == nullptr) {
    advancedDlg_ = new CdcdtAdvancedDlg(this);
    advancedDlg_->dumpSelectedOnly = 1;
  }
  CdcdtAdvancedDlg& advanced = *advancedDlg_;
  // The dialog shows the run's own solvent values each time it opens (the
  // defaults of the experiment information when no run is loaded).
  const DcdtSolvent solvent = screen_.Run() != nullptr ? screen_.RunSolventValues() : DcdtSolvent{};
  advanced.expViscosityRatio = solvent.viscosityRatio;
  advanced.expDensity = solvent.density;
  advanced.expVbar = solvent.vbar;
  advanced.expCompressibility = screen_.Compressibility();
  advanced.viscosityRatio = advanced.expViscosityRatio;
  advanced.density = advanced.expDensity;
  advanced.vbar = advanced.expVbar;
  advanced.compressibility = advanced.expCompressibility;
  advanced.avgConcMinus = screen_.Options().avgPointsMinus;
  advanced.avgConcPlus = screen_.Options().avgPointsPlus;
  advanced.sgLimitMinus = screen_.SgLimits()[0];
  advanced.sgLimitPlus = screen_.SgLimits()[1];
  advanced.dumpFlags = screen_.WdaDump().flags;
  advanced.FieldsShow();
  advanced.show();
  advanced.raise();
  advanced.activateWindow();
}

int CdcdtDlg::OnAdvancedApply() {
  // The core's settings are written only while no computation reads them
  // (the dialog is disabled with the screen during a run).
  if (advancedDlg_ == nullptr || Busy()) return -1;
  const CdcdtAdvancedDlg& advanced = *advancedDlg_;
  WdaDumpChoice dump = screen_.WdaDump();
  dump.flags = advanced.dumpFlags;
  dump.selectedOnly = advanced.dumpSelectedOnly != 0;
  dump.radius = advanced.dumpRadiusIndex == CdcdtAdvancedDlg::kNoRadius ? 0 : advanced.dumpRadiusIndex + 1;
  dump.wavelength = advanced.dumpWavelength;
  screen_.WdaDumpSet(dump);
  if (!dataLoaded_) return -1;
  screen_.SolventSet(advanced.viscosityRatio, advanced.density, advanced.vbar, advanced.compressibility);
  screen_.AveragingPointsSet(advanced.avgConcMinus, advanced.avgConcPlus);
  screen_.SgLimitsSet(advanced.sgLimitMinus, advanced.sgLimitPlus);
  resultsChanged_ = true;
  if (screen_.Wide()) {
    if (WDA_Calc() < 0) AfterRunFailed();
    return 0;
  }
  // dc/dt again on its worker with the new s* scale, on the automatic grid;
  // the plots take their ranges afresh when it ends.
  screen_.SStarStepSet(0);
  CellDataProcess(true);
  return 0;
}

void CdcdtDlg::OnLibraryCompare() {
  if (thePreferences.plotOptions.dcdtReportDir.empty()) {
    ChoiceRequest request;
    request.caption = "Library needs to be set up";
    request.texts = {"In order to use the library to compare dc/dt or WDA plots, you must first set up the library:",
                     "1) Use Preferences / dc/dt to specify a directory for the library list.",
                     "2) Click the button you used to get here again; then you will get instructions on how to build "
                     "the library."};
    request.buttons = {"OK"};
    CoreChoice(request);
    return;
  }
  // The comparison runs over the screen, which stays as it is: hiding a
  // screen that runs modally would end it.
  ComparePlotsDlg compare(screen_.Wide(), 6, this);
  compare.exec();
}

}  // namespace brunvel
