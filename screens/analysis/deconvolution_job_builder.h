// The deconvolution's job from its screen's state, without widgets: the
// check of the rows and the run before the job gate is asked for, and the
// work its worker runs once the gate has granted the job (the core's inputs
// written from the job, then every scan solved). The job reads only its
// species' spectrum files, which no setting changes.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "config/debug_output_files.h"
#include "files/cell_scan_data.h"
#include "files/deconvolution/deconvolution_job.h"

namespace brunvel {

// What the deconvolution screen holds when Deconvolve is pressed.
struct DeconvolutionWindowState {
  const CellScanData2* run = nullptr;  // the preprocessor's current run
  std::vector<DeconvolutionRow> rows;  // every row as typed, blank ones too
  std::string outputDirectory;         // as typed
  std::string defaultOutputDirectory;  // used when none is typed
  bool debug = false;                  // "Debug output file"
  DebugOutputFile detail;              // the "Deconv_Detail" entry
  std::string userDataDirectory;
};

// Checks the state and fills `job` with the checked rows and a copy of the
// run; writes nothing into the core. Returns the message that
// refuses the job, empty when it may start.
std::string DeconvolutionJobPrepare(const DeconvolutionWindowState& state, DeconvolutionJob& job);

// Runs a prepared job on the calling thread, which holds the job gate (the
// gate has put the core's records back to their initial values): writes the
// species and their spectra into the core, then solves every scan. A set-up that fails is the
// outcome's failure. progress and stop as DeconvolutionRun takes them.
DeconvolutionOutcome DeconvolutionJobRun(const DeconvolutionJob& job, const std::function<void(int)>& progress,
                                         std::stop_token stop);

}  // namespace brunvel
