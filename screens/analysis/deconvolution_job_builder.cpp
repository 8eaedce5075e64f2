// The deconvolution's job from its screen's state, and the work that runs it.
#include "screens/analysis/deconvolution_job_builder.h"

#include <memory>
#include <utility>

namespace brunvel {

std::string DeconvolutionJobPrepare(const DeconvolutionWindowState& state, DeconvolutionJob& job) {
  const CellScanData2* run = state.run;
  if (run == nullptr || !run->IsMultiWavelength() || run->ScanCount() == 0)
    return "There is no multi-wavelength run to deconvolve.";
  const std::string& directory = state.outputDirectory.empty() ? state.defaultOutputDirectory : state.outputDirectory;
  if (std::string refused = DeconvolutionRowsCheck(state.rows, directory, job); !refused.empty()) return refused;
  // The worker solves a copy: the preprocessor's run stays as it is.
  job.run = std::make_shared<CellScanData2>(*run);
  job.debug = state.debug;
  job.detail = state.detail;
  job.userDataDirectory = state.userDataDirectory;
  return std::string();
}

DeconvolutionOutcome DeconvolutionJobRun(const DeconvolutionJob& job, const std::function<void(int)>& progress,
                                         std::stop_token stop) {
  if (std::string failure = DeconvolutionCoreSetUp(job); !failure.empty()) {
    DeconvolutionOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
  }
  return DeconvolutionRun(job, progress, std::move(stop));
}

}  // namespace brunvel
