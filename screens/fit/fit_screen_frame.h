// The fit screen's one hand-over from the job's threads: a frame of all it
// shows of a running job (the plots, the residual map, the status rows and
// header, the counters), composed by the thread that posts and published as
// the latest (a LatestSnapshot); the screen takes only the latest frame and,
// while a job runs, reads no core record.
//
// Two kinds of post compose a frame, under one lock, each from the frame
// before it. The status post, on whichever thread wrote the status (a
// parallel run's too), takes the status and counters and keeps the rest.
// Every status write composes one, posted to the screen or not, so the frame
// the screen takes holds every write. The full post, on the thread that owns
// the plot records (the job's thread outside its parallel loops; the
// interface thread while no job runs), also copies the plots, after a new
// fill of the residual map the residuals, and what the screen's windows ask
// of the job: the output files, the report's path, the species' names and
// the kinetic calculator's course length.
//
//   FitScreenFrameStatusPublish(reset);           // the job, at a status post
//   const auto frame = FitScreenFrameLatest();    // the screen; null before the first
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/values/residuals_snapshot.h"
#include "screens/fit/fit_plot_snapshot.h"
#include "screens/fit/fit_progress_read.h"
#include "screens/fit/fit_status_snapshot.h"

namespace brunvel {

// A file the fit wrote, as the fit input window lists it: its path and its
// label, each without surrounding white space.
struct FitOutputFile {
  std::string path;
  std::string description;
};

struct FitScreenFrame {
  std::shared_ptr<const FitPlotSnapshot> plots = std::make_shared<const FitPlotSnapshot>();
  std::shared_ptr<const ResidualsSnapshot> residuals;  // null: no residual map
  FitStatusState status;
  FitProgressSnapshot progress;
  std::vector<FitOutputFile> outputFiles;  // for the fit input window
  std::string reportPath;                  // trimmed; names the screen's images (empty: none)
  std::vector<std::string> speciesNames;   // of the fit's model, for the Claverie window
  int32_t kineticCoursePoints = 0;         // of the kinetic calculator's course as exported
};

// The files the fit wrote as the core lists them now.
std::vector<FitOutputFile> FitOutputFilesListed();

// The status post: the status (every line and row with `reset`) and the
// counters taken, the rest that of the frame before.
// Returns the frame published.
std::shared_ptr<const FitScreenFrame> FitScreenFrameStatusPublish(bool reset);

// The full post for a run of the given kind (`kinetic`: the kinetic
// calculator), on the thread that owns the plot records.
void FitScreenFramePublish(bool kinetic, bool reset = false);
// The full post of the running job, for the kind of run the last full post
// named (the screen publishes before it starts the job's thread).
void FitScreenFramePublishOfJob();

// The frame published last; null before the first of a job.
std::shared_ptr<const FitScreenFrame> FitScreenFrameLatest();

}  // namespace brunvel
