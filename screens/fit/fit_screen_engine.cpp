// The fit screen's engine.
#include "screens/fit/fit_screen_engine.h"

#include <algorithm>
#include <utility>

#include "core/claverie/writers/fit_plots_ready.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_arrays.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/kinetics/conc_t.h"

namespace brunvel {

FitScreenEngine::FitScreenEngine() : frame_(std::make_shared<const FitScreenFrame>()) {}

void FitScreenEngine::Start(bool kineticCalculator) {
  kineticCalculator_ = kineticCalculator;
  jobRunning_ = false;
  seen_ = {};
  PlotsRead();
  jobRunning_ = true;
}

FitStatusSnapshot FitScreenEngine::Posted(bool reset) {
  FrameTake(reset);
  return FitStatusSince(frame_->status, seen_, reset);
}

FitStatusSnapshot FitScreenEngine::Refreshed(bool reset) {
  if (jobRunning_) FitScreenFrameRefresh(reset);
  return Posted(reset);
}

void FitScreenEngine::PlotsRead() { FrameTake(false); }

void FitScreenEngine::FrameTake(bool reset) {
  if (!jobRunning_) FitScreenFramePublish(kineticCalculator_, reset);
  if (std::shared_ptr<const FitScreenFrame> latest = FitScreenFrameLatest()) frame_ = std::move(latest);
}

void FitScreenReleaseRun() {
  FITARRAYS::FITARRAYSFREE();
  FitPlotsReadyWithdraw();
}

void FitDriverSyncAnswer() { FitDriverShared::SyncAnswer(); }

std::string FitReportImagePath() { return REPORTIMAGE::REPORTPATH.trimmed(); }

std::vector<FitOutputFile> FitOutputFilesListed() {
  std::vector<FitOutputFile> files;
  for (const UNITTABLE::FILEOPENENTRY& entry : UNITTABLE::FilesOpenSnapshot())
    files.push_back({std::string(WhitespaceTrimmed(entry.path.view())),
                     std::string(WhitespaceTrimmed(entry.description.view()))});
  return files;
}

std::vector<std::string> FitSpeciesNames() {
  std::vector<std::string> names;
  const int count = std::clamp<int>(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
  for (int i = 1; i <= count; ++i) names.push_back(COMMON_SPECIES::SPECIESNAME(i).str());
  return names;
}

int32_t FitKineticCoursePoints() {
  return KINETICPLOT::CONCTIMECOURSEEXPORT ? KINETICPLOT::CONCTIMECOURSEEXPORT().points : 0;
}

bool FitKineticCourseRequest(int32_t points, float start, float end) {
  if (COMMON_UNCLASSIFIED::CONCTREADY == 0) return false;
  return EQUILIBRATEMODULE::CONCTRANGEREQUEST(points, start, end);
}

}  // namespace brunvel
