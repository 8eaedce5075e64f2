// The fit screen's engine: the one place where the fit screen meets the
// core. It keeps the latest frame of the job (fit_screen_frame: plots,
// residuals, status, counters and what the screen's windows ask of the job),
// from which the panes, the frames, the list, the running and companion
// windows draw. While the job runs its posts leave their changes for the
// engine's next take, which makes a frame of them (at each post it hears of,
// at the user's refresh, at the screen's 10-second tick, when the core asks
// for the screen's image, when a window asks); before the job's thread starts and
// once it ended, the records are the interface's and the engine composes the
// frame itself. It also carries the screen's few
// requests to the core: the answer to the driver's sync, the kinetic
// calculator's course over another range, and the release of the fit's
// arrays when the screen closes.
#pragma once

#include <cstdint>
#include <memory>

#include "screens/fit/fit_screen_frame.h"

namespace brunvel {

class FitScreenEngine {
 public:
  FitScreenEngine();

  // A run starts: the frame as the job gate left the core's records, composed
  // before the job's thread starts.
  void Start(bool kineticCalculator);
  // The job's thread has ended: the frame is composed here from now on.
  void Ended() { jobRunning_ = false; }
  // A post of the fit or the user's refresh: the latest frame, and its status
  // as the screen applies it: what changed since the last take applied (every
  // line and row with `reset`).
  FitStatusSnapshot Posted(bool reset);
  // The latest frame again without applying its status.
  void PlotsRead();
  // The kinetic calculator's course again over `start`..`end` percent of its
  // range in `points` points, once a calculation has given one; true when the
  // course was calculated again (refused while the job runs: the calculation
  // holds its data).
  bool KineticCourseRequest(int32_t points, float start, float end);
  // The latest frame taken and its plots, shared: the next take replaces the
  // engine's frame, so a caller that reads across a call that may take one
  // keeps the pointer for as long as it reads.
  std::shared_ptr<const FitScreenFrame> frame() const { return frame_; }
  std::shared_ptr<const FitPlotSnapshot> plots() const { return frame_->plots; }

 private:
  // The latest frame, composed first while no job runs.
  void FrameTake(bool reset);
  bool kineticCalculator_ = false;
  bool jobRunning_ = false;  // its thread owns the core's records
  std::shared_ptr<const FitScreenFrame> frame_;
  FitStatusSeen seen_;  // the takes of the status last applied
};

// The screen closes after the run: the fit's run arrays freed and the
// plots-ready words withdrawn.
void FitScreenReleaseRun();

// The main window has consumed every record posted before the driver's sync.
void FitDriverSyncAnswer();


}  // namespace brunvel
