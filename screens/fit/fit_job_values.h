// What a fit (or simulation, or calculator run) takes and gives back, each as
// one value. The input holds everything the job reads besides its control
// file: the fit screen's style as the core's copy (the fit's set-up reads it)
// and its parameter display format as the fit's number format, the kinetic
// calculator's numbering switch, and the settings its reads of cell data
// files use. The fit's worker hands the input to the core itself once the job
// gate has granted the fit, and sets back to "nothing yet" the words the fit
// screen reads while the fit runs: no run known to be multi-wavelength, no
// output file listed, no plot ready. The window stays out of the core's records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/data/values/fit_screen_style_record.h"
#include "files/file_job_settings.h"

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
  int32_t status = 0;  // < 0 interrupted, 0 complete, > 0 error number
};

// The fit driver: control-file path, equilibrium flag, kinetic flag (0 or 1),
// and the status it writes (< 0 interrupted, 0 complete, > 0 error number).
using FitDriver = std::function<void(std::string& path, int32_t& equilibrium, int32_t& kinetic, int32_t& status)>;

// The core's fit driver.
FitDriver FitDriverOfCore();

// Runs the fit of the input with the driver on the calling thread, which
// holds the job gate for the fit: the input's settings serve the reads of
// this thread, its values reach the core, and wavelength replots wait while
// the driver owns the run data. Without a driver nothing is fitted: the user
// is told, and the status is 1.
FitJobResult FitJobRun(const FitJobInput& input, const FitDriver& driver);

}  // namespace brunvel
