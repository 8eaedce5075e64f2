// The fit thread's procedure and its thread object.
#include "ui/fitting/fit_thread.h"

#include <fmt/printf.h>

#include "core/data/services/prompt_services.h"
#include "core/fit/report/residuals_replot.h"
#include "ui/fitting/fit_messages.h"
#include "util/tracked_files.h"

#include <string>
#include <system_error>
#include <utility>

namespace brunvel {

FitDriver& TheFitDriver() {
  static FitDriver driver;
  return driver;
}

int FitThreadProc(FitThreadRecord& record) {
  record.gate.workOnThisThread();
  record.mode = 1;
  int32_t equilibrium = record.isEquilibriumCalcRun ? 1 : 0;
  int32_t kinetic = record.isKineticCalcRun ? 1 : 0;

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
    SessionLogWriteText(true, fmt::sprintf("Fit error %d", status));
  record.mode = 2;
  record.gate.end();  // the core's records are free before the screen hears of the end
  // Posted, not sent: the thread ends without waiting for the fit screen.
  FitMessagePost(kFitFinishedMessage, 1, record.isEquilibriumCalcRun ? 1 : 0);
  return 0;
}

namespace {

int FitWork(const std::shared_ptr<FitThreadRecord>& record, ProgressReporter<int>& /*progress*/,
            std::stop_token stop) {
  record->gate.stopWith(std::move(stop));
  try {
    return FitThreadProc(*record);
  } catch (...) {
    record->gate.end();
    throw;
  }
}

}  // namespace

CFitThread::CFitThread(std::shared_ptr<FitThreadRecord> record)
    : record_(std::move(record)), job_(&FitWork, {.stackBytes = kStackSize, .lowestPriority = true}) {
  job_.onFailed([record = record_](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "The fit ended with an error: " + why);
    SessionLogWriteText(true, "Fit error");
    record->mode = 2;
    FitMessagePost(kFitFinishedMessage, 1, record->isEquilibriumCalcRun ? 1 : 0);
  });
}

bool CFitThread::start() {
  try {
    return job_.start(record_);
  } catch (const std::system_error&) {
    return false;
  }
}

bool FitThreadStartDefault(CFitThread& thread) { return thread.start(); }

FitThreadStarter& TheFitThreadStarter() {
  static FitThreadStarter starter = FitThreadStartDefault;
  return starter;
}

}  // namespace brunvel
