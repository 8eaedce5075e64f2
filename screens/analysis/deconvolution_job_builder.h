// The deconvolution's job from its screen's state, without widgets: the
// check of the rows and the run before the job gate is asked for, then the
// core's inputs written once the gate has granted the job.
#pragma once

#include <string>
#include <vector>

#include "config/debug_output_files.h"
#include "files/cell_scan_data.h"
#include "files/deconvolution/deconvolution_job.h"
#include "files/file_job_settings.h"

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
// run; writes nothing into the core. Returns the message that refuses the
// job, empty when it may start.
std::string DeconvolutionJobPrepare(const DeconvolutionWindowState& state, DeconvolutionJob& job);

// Writes the core's inputs of a prepared job: the job settings (the
// preferences and experiment database as the job starts), the species and
// their spectra. Call it while holding the job gate, which has put the
// core's records back to their initial values. Returns the failure, or empty.
std::string DeconvolutionJobInputsWrite(const DeconvolutionJob& job, CellDataJobSettings settings);

}  // namespace brunvel
