// The table through which a running job tells the main window how it goes:
// the layout of the fit's status buffers, whether the fit screen shows,
// the fit toolbar's wavelength-plot button, and the dc/dt screen's progress.
// Every entry returns at once; the interface carries the call to its own
// thread. Filled by the screens that show the progress; tests fill it with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/data/records/fit_screen_style.h"
#include "core/data/records/fstat_records.h"

namespace brunvel {

// Sizes and counts of the fit-status buffers, told to the interface once per job.
struct FitStatusLayout {
  int32_t lineSize = 0;
  int32_t lineCount = 0;
  int32_t pageSize = 0;
  int32_t pageCount = 0;
  int32_t mainSize = 0;
  int32_t mainCount = 0;
};

struct ProgressServices {
  // Receives the layout of the fit-status buffers at the start of a job.
  std::function<void(const FitStatusLayout&)> fitStatusExport;
  // Non-zero while the fit screen of the main window is shown and wants its
  // status posted. The posts themselves go to the job's status sink
  // (core/data/services/job_gate.h).
  std::function<int32_t()> fitScreenShown;
  // Enables the fit toolbar's wavelength-plot button (disables it for false).
  // Called on the fit thread.
  std::function<void(bool enable)> fitToolbarWavelengthPlotEnable;
  // The F-statistics plot: caption, new curve, a line, points. Each record
  // goes to the main window with its message; never waits.
  std::function<void(std::unique_ptr<FStatTextRecord>)> fstatTextPost;
  std::function<void(std::unique_ptr<FStatCurveRecord>)> fstatCurvePost;
  std::function<void(std::unique_ptr<FStatLineRecord>)> fstatLinePost;
  std::function<void(std::unique_ptr<FStatPointsRecord>)> fstatPointsPost;
  // Shows the F-statistics plot window.
  std::function<void()> fstatWindowShow;
  // Posts the driver's sync message; the main window sets the sync flag once
  // it has consumed everything posted before.
  std::function<void()> fitDriverSyncPost;
  // Tells the main window that the run data was sized anew; waits for it.
  std::function<int32_t()> fitDataSized;
  // Hands the core's fit-screen style to the main window; never waits.
  std::function<void(const FitScreenStyleRecord&)> fitScreenStyleSet;
  // The report writer's request to bring the main window to the front
  // (answers 12345); waits.
  std::function<int32_t()> mainWindowToFront;
  // The report writer's request to save the fit screen as an image for the
  // report (answers 23456); waits until the image is saved, and leaves its
  // path in imagePath (empty when none was saved).
  std::function<int32_t(std::string& imagePath)> fitScreenImageSave;
  // The cell data writer's progress (its progress words and scan count) for
  // the main window's progress bar; never waits.
  std::function<void(int32_t word, int32_t scanCount)> cellDataWriteProgressPost;
  // Posts a progress step to the dc/dt screen: kind 2 for dc/dt, 3 for WDA;
  // lParam as the screen counts it. Called from the computation's threads.
  std::function<void(int32_t kind, int32_t lParam)> dcdtProgressPost;
};

// The process-wide table; written only while no job runs (start-up, tests).
// Empty entries: nothing is posted and the fit screen counts as hidden.
inline ProgressServices& progressServices() {
  static ProgressServices services;
  return services;
}

}  // namespace brunvel
