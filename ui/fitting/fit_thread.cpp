// The fit thread's procedure and its thread object.
#include "ui/fitting/fit_thread.h"

#include "core/data/records/fit_thread_inputs.h"
#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/services/prompt_services.h"
#include "core/fit/report/residuals_replot.h"
#include "ui/fitting/fit_messages.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

#include <string>

namespace brunvel {

FitDriver& TheFitDriver() {
  static FitDriver driver;
  return driver;
}

int FitThreadProc(FitThreadRecord& record) {
  FitThreadInputs::plotsAvailable = 0;
  SIMPLOTDATA::SIMPLOTREADY = 0;  // no simulated scan yet
  record.mode = 1;
  int32_t equilibrium = record.isEquilibriumCalcRun ? 1 : 0;
  int32_t kinetic = record.isKineticCalcRun ? 1 : 0;
  FitThreadInputs::numberKCOutputFiles = record.numberKCOutputFiles ? 1 : 0;
  FitThreadInputs::programVersion = kProgramVersion;

  int32_t status = 0;
  std::string path = record.controlFilePath;
  if (const FitDriver& driver = TheFitDriver()) {
    // The driver owns the run data: wavelength replots wait for it.
    const ResidualsReplotQueueScope replots;
    driver(path, equilibrium, kinetic, status);
  } else {
    // Without a driver nothing was fitted: say so, and never log it as complete.
    CoreMessageShow(PromptIcon::Information, "\"Start the fit\" is not available yet in this version of Brunvel.");
    status = 1;
  }

  if (status < 0)
    SessionLogWriteText(true, "Fit interrupted by user");
  else if (status == 0)
    SessionLogWriteText(true, "Fit complete");
  else
    SessionLogWriteText(true, "Fit error " + std::to_string(status));
  record.mode = 2;
  // Posted, not sent: the thread ends without waiting for the fit screen.
  FitMessagePost(kFitFinishedMessage, 1, record.isEquilibriumCalcRun ? 1 : 0);
  return 0;
}

CFitThread::CFitThread(std::shared_ptr<FitThreadRecord> record) : record_(std::move(record)) {
  setStackSize(kStackSize);
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void CFitThread::run() { FitThreadProc(*record_); }

bool FitThreadStartDefault(QThread& thread) {
  thread.start(QThread::LowestPriority);
  return thread.isRunning() || thread.isFinished();
}

FitThreadStarter& TheFitThreadStarter() {
  static FitThreadStarter starter = FitThreadStartDefault;
  return starter;
}

}  // namespace brunvel
