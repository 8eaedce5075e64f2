// The fit screen's one hand-over from the job: a frame of all it shows of a
// running job (the plots, the residual map, the status rows and header, the
// counters, the runs' wavelength tables); the screen takes only frames and,
// while a job runs, reads no core record the job writes unguarded.
//
// The job posts through its hold's status sink (FitScreenFrameSink), and each
// post takes what the job changed, as it stands at the post, into one working
// state: a status post, on whichever thread wrote the status (a parallel
// run's too), the status and counters; a post of plots, on the thread that
// owns them outside its parallel loops, also the plots, after a new fill of
// the residual map the residuals, and what the screen's windows ask of the
// job (output files, report path, species names, kinetic course length, the
// runs' wavelength tables). A frame is made of that state only when the
// screen takes one and a post changed it since the last, so a job that posts
// far faster than the screen draws makes no more frames than the screen
// takes, and the frame taken holds the last post; the job's end makes the
// last frame.
//
//   hold.statusTo(FitScreenFrameSink(notify));    // the screen, as it starts the job
//   const auto frame = FitScreenFrameTake();      // the screen; null before the first post
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/job_gate.h"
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
  uint64_t number = 0;                     // frames made in this job, this one included
};

// The files the fit wrote as the core lists them now.
std::vector<FitOutputFile> FitOutputFilesListed();

// The status sink of a fit job's hold, called on the posting thread: it
// takes the post's changes, then hands `notify` every post the screen is to
// hear of.
JobStatusSink FitScreenFrameSink(std::function<void(const JobStatusPost&)> notify);

// The screen's take, on any thread: a frame of the posts up to now, made now
// when a post came since the frame taken last, else that frame again (null
// before the first post of a job).
std::shared_ptr<const FitScreenFrame> FitScreenFrameTake();

// The job's end, on its thread: the last frame, of the status (every line
// and row) and counters as the job left them.
std::shared_ptr<const FitScreenFrame> FitScreenFrameEndTake();

// The whole frame for a run of the given kind (`kinetic`: the kinetic
// calculator), made at once on the thread that owns the plot records: the
// interface thread before the job's thread starts and after it ended.
std::shared_ptr<const FitScreenFrame> FitScreenFramePublish(bool kinetic, bool reset = false);

}  // namespace brunvel
