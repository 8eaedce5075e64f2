// The fit screen's one hand-over from the job's threads: a frame of all it
// shows of a running job (the plots, the residual map, the status rows and
// header, the counters), composed by the thread that posts and published as
// the latest (a LatestSnapshot); the screen takes only the latest frame and,
// while a job runs, reads no core record.
//
// Two kinds of post compose a frame, under one lock, each from the frame
// before it. The status post, on whichever thread wrote the status (a
// parallel run's too), takes the status and counters and keeps the plots. The
// full post, on the thread that owns the plot records (the job's thread
// outside its parallel loops; the interface thread while no job runs), also
// copies the plots and, after a new fill of the residual map, the residuals.
//
//   FitScreenFrameStatusPublish(reset);           // the job, at a status post
//   const auto frame = FitScreenFrameLatest();    // the screen; null before the first
#pragma once

#include <memory>

#include "core/data/values/residuals_snapshot.h"
#include "screens/fit/fit_plot_snapshot.h"
#include "screens/fit/fit_progress_read.h"
#include "screens/fit/fit_status_snapshot.h"

namespace brunvel {

struct FitScreenFrame {
  std::shared_ptr<const FitPlotSnapshot> plots = std::make_shared<const FitPlotSnapshot>();
  std::shared_ptr<const ResidualsSnapshot> residuals;  // null: no residual map
  FitStatusState status;
  FitProgressSnapshot progress;
};

// The status post: the status (every line and row with `reset`) and the
// counters taken, the plots and residuals those of the frame before. Returns
// the frame published.
std::shared_ptr<const FitScreenFrame> FitScreenFrameStatusPublish(bool reset);

// The user's refresh while the job runs, on the interface thread: the status
// buffers taken (every one with `reset`) under their locks, the rest that of
// the frame before.
void FitScreenFrameRefresh(bool reset);

// The full post for a run of the given kind (`kinetic`: the kinetic
// calculator), on the thread that owns the plot records.
void FitScreenFramePublish(bool kinetic, bool reset = false);
// The full post of the running job, for the kind of run the last full post
// named (the screen publishes before it starts the job's thread).
void FitScreenFramePublishOfJob();

// The frame published last; null before the first of a job.
std::shared_ptr<const FitScreenFrame> FitScreenFrameLatest();

}  // namespace brunvel
