// The fit screen's frames, composed at the job's posts.
#include "screens/fit/fit_screen_frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/data/parallel/latest_snapshot.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/records/species_records.h"
#include "core/data/services/record_families.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"

namespace brunvel {

namespace {

// What the posts compose from: the frame last published and the residual
// map fill it copied. The lock orders the posts of several threads, so that
// each frame holds every take before it.
struct Composer {
  std::mutex lock;
  std::shared_ptr<const FitScreenFrame> last = std::make_shared<const FitScreenFrame>();
  uint64_t residualFills = 0;
  std::optional<std::array<std::string, 7>> claverieStep;
  uint64_t claverieSteps = 0;
  LatestSnapshot<FitScreenFrame> published;
  // The kind of run the screen started: set before the job's thread starts.
  std::atomic<bool> kinetic{false};

  // A new frame from the last one with `change` applied, then the status and
  // counters taken, published.
  template <class Change>
  std::shared_ptr<const FitScreenFrame> Compose(bool reset, Change change) {
    return Publish([&](FitScreenFrame& frame) {
      change(frame);
      FitStatusTakeInto(frame.status, reset);
      StepsCount(frame.progress = FitProgressRead());
    });
  }

  // A new frame from the last one with `change` applied, published.
  template <class Change>
  std::shared_ptr<const FitScreenFrame> Publish(Change change) {
    const std::lock_guard guard(lock);
    auto frame = std::make_shared<FitScreenFrame>(*last);
    change(*frame);
    last = frame;
    published.Store(frame);
    return frame;
  }

  // The Claverie row a read took is numbered; a read without one repeats the last.
  void StepsCount(FitProgressSnapshot& progress) {
    if (progress.claverieStep) {
      claverieStep = progress.claverieStep;
      ++claverieSteps;
    }
    progress.claverieStep = claverieStep;
    progress.claverieStepNumber = claverieSteps;
  }

  void Reset() {
    const std::lock_guard guard(lock);
    last = std::make_shared<const FitScreenFrame>();
    residualFills = 0;
    claverieStep.reset();
    claverieSteps = 0;
    published.Drop();
  }
};

Composer& TheComposer() {
  static Composer composer;
  return composer;
}
// Each job starts from an empty frame.
[[maybe_unused]] const bool theFitScreenFrameJoined = RecordFamilyJoin(kFitJob, [] { TheComposer().Reset(); });

std::vector<std::string> SpeciesNamesRead() {
  std::vector<std::string> names;
  const int count = std::clamp<int>(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
  for (int i = 1; i <= count; ++i) names.push_back(COMMON_SPECIES::SPECIESNAME(i).str());
  return names;
}

int32_t KineticCoursePointsRead() {
  return KINETICPLOT::CONCTIMECOURSEEXPORT ? KINETICPLOT::CONCTIMECOURSEEXPORT().points : 0;
}

// The whole frame: the plots and what the screen's windows ask of the job,
// with the status, on the thread that owns the plot records.
std::shared_ptr<const FitScreenFrame> WholeCompose(bool kinetic, bool reset) {
  Composer& composer = TheComposer();
  return composer.Compose(reset, [&composer, kinetic](FitScreenFrame& frame) {
    frame.plots = std::make_shared<const FitPlotSnapshot>(FitPlotSnapshotRead(kinetic));
    const uint64_t fills = FITPLOTS::ResidualMapFills.load(std::memory_order_relaxed);
    if (fills == 0)
      frame.residuals.reset();
    else if (fills != composer.residualFills)
      frame.residuals = ResidualsSnapshotFromCore(FITINFO::EQUILIBRIUMFIT != 0);
    composer.residualFills = fills;
    frame.outputFiles = FitOutputFilesListed();
    frame.reportPath = REPORTIMAGE::REPORTPATH.trimmed();
    frame.speciesNames = SpeciesNamesRead();
    frame.kineticCoursePoints = kinetic ? KineticCoursePointsRead() : 0;
  });
}

}  // namespace

std::vector<FitOutputFile> FitOutputFilesListed() {
  std::vector<FitOutputFile> files;
  for (const UNITTABLE::FILEOPENENTRY& entry : UNITTABLE::FilesOpenSnapshot())
    files.push_back({std::string(WhitespaceTrimmed(entry.path.view())),
                     std::string(WhitespaceTrimmed(entry.description.view()))});
  return files;
}

JobStatusSink FitScreenFrameSink(std::function<void(const JobStatusPost&)> notify) {
  return [notify = std::move(notify)](const JobStatusPost& post) {
    Composer& composer = TheComposer();
    if (post.plots)
      WholeCompose(composer.kinetic.load(), post.reset);
    else
      composer.Compose(post.reset, [](FitScreenFrame&) {});
    if (post.notify && notify) notify(post);
  };
}

std::shared_ptr<const FitScreenFrame> FitScreenFrameTake() { return TheComposer().published.Take(); }

std::shared_ptr<const FitScreenFrame> FitScreenFrameEndTake() {
  return TheComposer().Compose(true, [](FitScreenFrame&) {});
}

std::shared_ptr<const FitScreenFrame> FitScreenFramePublish(bool kinetic, bool reset) {
  TheComposer().kinetic.store(kinetic);
  return WholeCompose(kinetic, reset);
}

std::shared_ptr<const FitScreenFrame> FitScreenFrameLatest() { return TheComposer().published.Take(); }

}  // namespace brunvel
