// The fit thread's procedure and its thread object.
#include "ui/fit/fit_thread.h"

#include "core/data/services/prompt_services.h"
#include "ui/fit/fit_messages.h"
#include "util/tracked_files.h"

#include <string>
#include <system_error>
#include <utility>

namespace brunvel {

// Runs one fit on a worker job. CFitThread::start hands the shared record to FitWork, which links
// the job's stop token to the gate and calls FitThreadProc; that runs the driver, opens the gate
// and posts the finished message. A driver exception goes through FitWork's catch to the onFailed
// handler instead, which posts the same message.
FitDriver& TheFitDriver() {
  static FitDriver driver;
  return driver;
}

int FitThreadProc(FitThreadRecord& record) {
  record.gate.workOnThisThread();
  record.mode = 1;
  record.result = FitJobRun(record.input, TheFitDriver());
  SessionLogWriteText(true, record.result.ending);
  record.mode = 2;
  record.gate.end();  // the core's records are free before the screen hears of the end
  // Posted, not sent: the thread ends without waiting for the fit screen.
  FitMessagePost(kFitFinishedMessage, 1, record.input.equilibriumCalculator ? 1 : 0);
  return 0;
}

namespace {

int FitWork(const std::shared_ptr<FitThreadRecord>& record, ProgressReporter<int>& /*progress*/,
            std::stop_token stop) {
  record->gate.stopWith(std::move(stop));
  try {
    return FitThreadProc(*record);
  } catch (...) {
    // A driver exception skips FitThreadProc's own gate.end(), so the gate is opened here, before
    // the rethrow lets the job report the failure.
    record->result.ending = "Fit error";
    FitJobEndTake(record->result);
    record->gate.end();
    throw;
  }
}

}  // namespace

CFitThread::CFitThread(std::shared_ptr<FitThreadRecord> record)
    : record_(std::move(record)), job_(&FitWork, {.stackBytes = kStackSize, .lowestPriority = true}) {
  // Captures a share of the record rather than this, so the handler's data stays alive
  // independently of the CFitThread object.
  job_.onFailed([record = record_](const std::string& why) {
    CoreMessageShow(PromptIcon::Error, "The fit ended with an error: " + why);
    SessionLogWriteText(true, "Fit error");
    record->mode = 2;
    FitMessagePost(kFitFinishedMessage, 1, record->input.equilibriumCalculator ? 1 : 0);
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
