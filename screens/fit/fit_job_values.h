// What a fit (or simulation, or calculator run) takes and gives back, each as
// one value. The input holds everything the job reads besides its control
// file: the fit screen's style as the core's copy (the fit's set-up reads it)
// and its parameter display format as the fit's number format, the kinetic
// calculator's numbering switch, and the settings its reads of cell data and
// control files use, whose preferences also say whether developer mode is on.
// The fit's worker hands the input to the core itself once the job gate has
// granted the fit, and sets back to "nothing yet" the words the fit screen
// reads while the fit runs: no run known to be multi-wavelength, no output
// file listed, no plot ready. The result holds what the fit screen shows of
// the fit's end. The window stays out of the core's records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/data/services/run_data_job.h"
#include "core/data/values/fit_screen_style_record.h"
#include "files/file_job_settings.h"
#include "screens/fit/fit_progress_read.h"
#include "screens/fit/fit_status_snapshot.h"

namespace brunvel {

inline constexpr size_t kMaxControlPath = 260;

struct FitJobInput {
  std::string controlFilePath;  // at most kMaxControlPath characters
  bool equilibriumCalculator = false;
  bool kineticCalculator = false;
  FitScreenStyleRecord fitScreenStyle;  // the control screen's copy
  bool numberKCOutputFiles = false;     // the preference when the fit starts
  // The preferences and experiment database as the fit starts.
  std::shared_ptr<const CellDataJobSettings> cellDataSettings;
};

struct FitJobResult {
  int32_t status = 0;                 // < 0 interrupted, 0 complete, > 0 error number
  std::string ending;                 // how the run ended, as the session log says it
  FitStatusSnapshot finalStatus;      // every header line and row as the fit left them
  FitProgressSnapshot finalProgress;  // its counters at the end
};

// What a run of the fit screen did: a fit, a simulation, or a calculator's
// calculation, none of which fits anything.
enum class FitJobKind { Fit, Simulation, Calculation };

// How a run of the given status ended: "Fit interrupted by user", "Fit
// complete" or "Fit error N"; a simulation or a calculation says
// "Simulation" or "Calculation" in place of "Fit".
std::string FitEndingText(int32_t status, FitJobKind kind);

// The fit screen's first header line once the run has ended: the ending in
// front of the line as the fit left it ("Fitting started ..."), so the top of
// the screen says the fit is over. An empty ending leaves the line.
std::string FitHeaderEndLine(const std::string& ending, const std::string& firstLine);

// The fit driver: control-file path, equilibrium flag, kinetic flag (0 or 1),
// the status it writes (< 0 interrupted, 0 complete, > 0 error number), and
// the job whose settings its reads use.
using FitDriver = std::function<void(std::string& path, int32_t& equilibrium, int32_t& kinetic, int32_t& status,
                                     const RunDataJob& job)>;

// The core's fit driver.
FitDriver FitDriverOfCore();

// Takes into the result what the fit screen shows of a run's end: every
// header line and row and the counters as the driver left them, as the last
// status frame of the job. On the fit's worker, before the job gate opens.
void FitJobEndTake(FitJobResult& result);

// The lines of a simulation's end that still say it runs ("Simulating": the
// header's second line, the parameter list's heading) say how it ended.
void FitStatusRunningLinesEnd(FitStatusSnapshot& status, const std::string& ending);

// Runs the fit of the input with the driver on the calling thread, which
// holds the job gate for the fit: the input's values reach the core (developer
// mode from its preferences), the driver gets the job of its settings, and
// wavelength replots wait while the driver owns the run data. The result
// takes the status and counters as the driver left them, its lines that say
// it runs saying how it ended. Without a driver
// nothing is fitted: the user is told, and the status is 1.
FitJobResult FitJobRun(const FitJobInput& input, const FitDriver& driver);

}  // namespace brunvel
