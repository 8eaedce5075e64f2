// The fit's hand-over to the core at its start, and its run.
#include "screens/fit/fit_job_values.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/claverie/writers/fit_plots_ready.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_screen_style.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/text_formats.h"
#include "core/fit/fit_driver.h"
#include "core/fit/fit_no_minimum.h"
#include "core/fit/report/residuals_replot.h"
#include "screens/fit/fit_screen_frame.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

void HandOver(const FitJobInput& input) {
  FitScreenStyleCore = input.fitScreenStyle;
  // The user's display format of parameter values: the driver turns it into
  // the number format of the status rows and logs at the fit's start.
  std::memset(TEXTFORMATS::PARAMFMT, 0, sizeof TEXTFORMATS::PARAMFMT);
  std::memcpy(TEXTFORMATS::PARAMFMT, input.fitScreenStyle.paramFmt,
              strnlen(input.fitScreenStyle.paramFmt, sizeof TEXTFORMATS::PARAMFMT));
  FitThreadInputs::numberKCOutputFiles = input.numberKCOutputFiles ? 1 : 0;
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

}  // namespace

FitDriver FitDriverOfCore() { return FITTER_MAIN; }

std::string FitEndingText(int32_t status, FitJobKind kind) {
  const std::string what = kind == FitJobKind::Calculation ? "Calculation"
                           : kind == FitJobKind::Simulation ? "Simulation"
                                                            : "Fit";
  if (status < 0) return what + " interrupted by user";
  if (status == 0) return what + " complete";
  if (status == FITDRIVER::kFitFailedStatus) return what + " failed: " + FitNoMinimumReason();
  return what + " error " + std::to_string(status);
}

std::string FitHeaderEndLine(const std::string& ending, const std::string& firstLine) {
  if (ending.empty()) return firstLine;
  return firstLine.empty() ? ending : ending + "   " + firstLine;
}

void FitJobEndTake(FitJobResult& result) {
  const std::shared_ptr<const FitScreenFrame> end = FitScreenFrameEndTake();
  result.finalStatus = end->status.shown;
  result.finalProgress = end->progress;
}

void FitStatusRunningLinesEnd(FitStatusSnapshot& status, const std::string& ending) {
  const auto ended = [&ending](std::optional<std::string>& line) {
    if (line && *line == "Simulating") *line = ending;
  };
  for (std::optional<std::string>& line : status.headerLines) ended(line);
  for (std::optional<std::string>& row : status.rows) ended(row);
}

FitJobResult FitJobRun(const FitJobInput& input, const FitDriver& driver) {
  HandOver(input);
  FitJobResult result;
  if (!driver) {
    CoreMessageShow(PromptIcon::Information, "\"Start the fit\" is not available yet in this version of Brunvel.");
    result.status = 1;
  } else {
    std::string path = input.controlFilePath;
    int32_t equilibrium = input.equilibriumCalculator ? 1 : 0;
    int32_t kinetic = input.kineticCalculator ? 1 : 0;
    const RunDataJob job(input.cellDataSettings);
    // The driver owns the run data: wavelength replots wait for it.
    const ResidualsReplotQueueScope replots;
    driver(path, equilibrium, kinetic, result.status, job);
  }
  // The control file, read by the driver, tells a simulation from a fit.
  const FitJobKind kind = input.equilibriumCalculator || input.kineticCalculator ? FitJobKind::Calculation
                          : FITINFO::SIMULATION != 0                              ? FitJobKind::Simulation
                                                                                  : FitJobKind::Fit;
  result.ending = FitEndingText(result.status, kind);
  FitJobEndTake(result);
  FitStatusRunningLinesEnd(result.finalStatus, result.ending);
  return result;
}

}  // namespace brunvel
