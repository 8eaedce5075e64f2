// Registers the fit-output pages in the Outputs sheet of the Control extended page.
#include "ui/fitting/fit_output_pages.h"

#include "ui/fitting/fitting_outputs_minimum.h"
#include "ui/fitting/fitting_outputs_pages.h"
#include "ui/preferences/preference_control_ext.h"

namespace brunvel {

void InstallFitOutputPages() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The Outputs sheet shows them in the control screen's order.
  using Sheet = CPreferenceControlExt::Sheet;
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 0, [] { return new CFittingOutputsReport; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 1, [] { return new CFittingOutputsMinimum; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 2, [] { return new CFittingOutputsConcR; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 3, [] { return new CFittingOutputsConcT; });
  CPreferenceControlExt::PageRegister(Sheet::kOutputs, 4, [] { return new CFittingOutputsLogs; });
}

}  // namespace brunvel
