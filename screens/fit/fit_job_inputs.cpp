// The fit's hand-over to the core at its start.
#include "screens/fit/fit_job_inputs.h"

#include <cstring>

#include "core/claverie/writers/fit_plots_ready.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/text_formats.h"
#include "util/program_texts.h"

namespace brunvel {

void FitJobInputsHandOver(const FitJobInputs& inputs) {
  FitScreenStyleCore = inputs.fitScreenStyle;
  // The user's display format of parameter values: the driver turns it into
  // the number format of the status rows and logs at the fit's start.
  std::memset(TEXTFORMATS::PARAMFMT, 0, sizeof TEXTFORMATS::PARAMFMT);
  std::memcpy(TEXTFORMATS::PARAMFMT, inputs.fitScreenStyle.paramFmt,
              strnlen(inputs.fitScreenStyle.paramFmt, sizeof TEXTFORMATS::PARAMFMT));
  FitThreadInputs::numberKCOutputFiles = inputs.numberKCOutputFiles ? 1 : 0;
  FitThreadInputs::programVersion = kProgramVersion;
  // The fit's runs tell which of them are multi-wavelength as they are read;
  // until the user chooses, no run has a wavelength to plot.
  for (size_t r = 0; r < FITPLOTS::PlottedWavelength.size(); ++r) {
    FITPLOTS::RunIsMultiWavelength[r] = 0;
    FITPLOTS::RUNWAVELENGTHCOUNT[r] = 0;
    FITPLOTS::PlottedWavelength[r] = -1;
  }
  // The input window lists only this fit's output files; nothing is closed.
  UNITTABLE::nFilesOpen = 0;
  FitPlotsReadyWithdraw();
}

}  // namespace brunvel
