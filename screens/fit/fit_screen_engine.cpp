// The fit screen's engine.
#include "screens/fit/fit_screen_engine.h"

#include <utility>

#include "core/claverie/writers/fit_plots_ready.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_arrays.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/kinetics/conc_t.h"

namespace brunvel {

// Holds the screen's latest frame and decides where the next one comes from: the posts' shared
// state while a job runs, the core's records directly otherwise. Start, Posted and PlotsRead all
// go through FrameTake, which keeps the old frame when none is available yet, so the pointer set
// here is never null.
FitScreenEngine::FitScreenEngine() : frame_(std::make_shared<const FitScreenFrame>()) {}

void FitScreenEngine::Start(bool kineticCalculator) {
  kineticCalculator_ = kineticCalculator;
  // The flag must stay false until PlotsRead returns, so that the first frame is composed from the
  // records.
  jobRunning_ = false;
  seen_ = {};
  takes_ = 0;
  PlotsRead();
  jobRunning_ = true;
}

FitStatusSnapshot FitScreenEngine::Posted(bool reset) {
  FrameTake(reset);
  return FitStatusSince(frame_->status, seen_, reset);
}

void FitScreenEngine::PlotsRead() { FrameTake(false); }

void FitScreenEngine::FrameTake(bool reset) {
  ++takes_;
  std::shared_ptr<const FitScreenFrame> latest =
      jobRunning_ ? FitScreenFrameTake() : FitScreenFramePublish(kineticCalculator_, reset);
  if (latest) frame_ = std::move(latest);
}

void FitScreenReleaseRun() {
  FITARRAYS::FITARRAYSFREE();
  FitPlotsReadyWithdraw();
}

void FitDriverSyncAnswer() { FitDriverShared::SyncAnswer(); }

bool FitScreenEngine::KineticCourseRequest(int32_t points, float start, float end) {
  if (jobRunning_ || COMMON_UNCLASSIFIED::CONCTREADY == 0) return false;
  return EQUILIBRATEMODULE::CONCTRANGEREQUEST(points, start, end);
}

}  // namespace brunvel
