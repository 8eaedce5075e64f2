// The fit screen's frames, composed at the job's posts.
#include "screens/fit/fit_screen_frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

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

// What the posts leave and the screen's takes make frames of. Each post
// takes what it changed into the working state in place; a take makes one
// frame of it, only when a post changed it since the frame before, so the
// frames made are never more than the screen's takes, however many runs and
// threads post. The lock orders the posts of several threads and the takes.
struct Composer {
  std::mutex lock;
  FitScreenFrame working;                    // as the posts left it
  bool changed = false;                      // by a post since `last` was made
  std::shared_ptr<const FitScreenFrame> last;  // null before the first post of a job
  uint64_t framesMade = 0;
  uint64_t residualFills = 0;
  std::optional<std::array<std::string, 7>> claverieStep;
  uint64_t claverieSteps = 0;
  // The kind of run the screen started: set before the job's thread starts.
  std::atomic<bool> kinetic{false};

  // `change` applied to the working state, then the status and counters taken into it.
  template <class Change>
  void Post(bool reset, Change change) {
    const std::lock_guard guard(lock);
    change(working);
    FitStatusTakeInto(working.status, reset);
    StepsCount(working.progress = FitProgressRead());
    changed = true;
  }

  // The frame of the working state: made now when a post changed it.
  std::shared_ptr<const FitScreenFrame> Take() {
    const std::lock_guard guard(lock);
    return FrameOfWorking();
  }

  // Like Post, then the frame made at once: where no post may follow.
  template <class Change>
  std::shared_ptr<const FitScreenFrame> PostAndTake(bool reset, Change change) {
    Post(reset, change);
    return Take();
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
    working = FitScreenFrame();
    changed = false;
    last.reset();
    framesMade = 0;
    residualFills = 0;
    claverieStep.reset();
    claverieSteps = 0;
  }

 private:
  std::shared_ptr<const FitScreenFrame> FrameOfWorking() {
    if (changed) {
      working.number = ++framesMade;
      last = std::make_shared<const FitScreenFrame>(working);
      changed = false;
    }
    return last;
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

// The plots and what the screen's windows ask of the job, with the status,
// taken into the working state on the thread that owns the plot records.
void WholeChange(Composer& composer, bool kinetic, FitScreenFrame& frame) {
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
    if (post.plots) {
      const bool kinetic = composer.kinetic.load();
      composer.Post(post.reset, [&composer, kinetic](FitScreenFrame& frame) { WholeChange(composer, kinetic, frame); });
    } else {
      composer.Post(post.reset, [](FitScreenFrame&) {});
    }
    if (post.notify && notify) notify(post);
  };
}

std::shared_ptr<const FitScreenFrame> FitScreenFrameTake() { return TheComposer().Take(); }

std::shared_ptr<const FitScreenFrame> FitScreenFrameEndTake() {
  return TheComposer().PostAndTake(true, [](FitScreenFrame&) {});
}

std::shared_ptr<const FitScreenFrame> FitScreenFramePublish(bool kinetic, bool reset) {
  Composer& composer = TheComposer();
  composer.kinetic.store(kinetic);
  return composer.PostAndTake(reset, [&composer, kinetic](FitScreenFrame& frame) { WholeChange(composer, kinetic, frame); });
}

}  // namespace brunvel
