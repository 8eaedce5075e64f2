// Registers the fit sheets' pages in the Advanced and Outputs sheets of the Control extended page.
#include "ui/control/fit_sheet_pages.h"

#include "ui/control/clav_params.h"
#include "ui/control/error_est_params.h"
#include "ui/control/fitting_outputs_minimum.h"
#include "ui/control/fitting_outputs_pages.h"
#include "ui/control/kin_int_params.h"
#include "ui/preferences/preference_control_ext.h"

namespace brunvel {

// Fills the Advanced and Outputs sheets by handing CPreferenceControlExt a sheet, a place and a
// factory for each page. No page is built here: a factory makes a new one when it is called. A
// static flag turns a repeated call into a plain return, so the same places are not registered
// twice.
void InstallFitSheetPages() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The sheets show them in the control screen's order.
  using Sheet = CPreferenceControlExt::Sheet;
  // The factory returns a bare pointer to a page without a parent, so whoever calls it must take
  // ownership.
  CPreferenceControlExt::PageRegister(Sheet::kAdvanced, CPreferenceControlExt::kErrorEstimationPlace,
                                      [] { return new CErrorEstParams; });
  CPreferenceControlExt::PageRegister(Sheet::kAdvanced, CPreferenceControlExt::kClaveriePlace,
                                      [] { return new CClavParams; });
  CPreferenceControlExt::PageRegister(Sheet::kAdvanced, CPreferenceControlExt::kKineticsPlace,
                                      [] { return new CKinIntParams; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 0, [] { return new CFittingOutputsReport; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 1, [] { return new CFittingOutputsMinimum; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 2, [] { return new CFittingOutputsConcR; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 3, [] { return new CFittingOutputsConcT; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 4, [] { return new CFittingOutputsLogs; });
}

}  // namespace brunvel
