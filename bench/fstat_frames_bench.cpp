// The screen's frames during the F-statistics limit searches: a velocity fit
// of one run (12 scans of 600 points, every scan on the same radii, one
// ideal species by Faxén's solution with seeded noise; s, D and the loading
// fitted by Levenberg-Marquardt on 200 grid points) with the 95 % limits of
// every fitted parameter. The limit searches write no minimum files, so the
// copies for the screen at their minima (plots, residual map, status) are
// made only when the screen wants a frame. Timed with a screen that wants a
// frame at every minimum (as every minimum was copied before the screen
// could say otherwise) and with one that has drawn since its last refresh
// tick, alternately; each the best of the benchmark's iterations. The job's
// status sink installed is the fit screen's own, without the window, which
// takes a frame at every post it hears of.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/fit_timing.h"
#include "bench/ideal_velocity_fit.h"
#include "core/data/services/progress_services.h"
#include "core/fit/fstatistics.h"
#include "core/fit/fstatistics_entry.h"
#include "screens/fit/fit_screen_engine.h"
#include "screens/fit/fit_screen_frame.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace fstat_frames_bench {
namespace {

using namespace brunvel;

constexpr int32_t kScans = 12, kPoints = 600;

// The fit screen's status sink on the fits' hold of the job gate, with its
// refresh word fixed at `wanted`; `frames` counts the posts of plots it hears of.
JobGateHold ScreenInstall(const std::atomic<int32_t>& wanted, std::atomic<int64_t>& frames) {
  ProgressServices& services = progressServices();
  services.fitScreenShown = [&wanted] { return wanted.load(); };
  // The screen answers the driver's sync at once, as it does between its posts.
  services.fitDriverSyncPost = [] { FitDriverSyncAnswer(); };
  std::string refusal;
  JobGateHold hold = JobGate::begin("The fit", 0, refusal);
  hold.statusTo(FitScreenFrameSink([&frames](const JobStatusPost& post) {
    if (post.plots) ++frames;
    FitScreenFrameTake();
  }));
  return hold;
}

void BM_FStatisticsLimitsWithAFrameAtEveryMinimumAndOnRequest(benchmark::State& state) {
  testing::TempDir dir;
  testruns::IdealFitSetUp setUp =
      benchfit::IdealVelocityFitSetUp(benchfit::IdealVelocityRunStore(dir, "limits.abr", kScans, kPoints, 400), 200);
  setUp.fStatistics = true;
  const std::function<void()> everyScan = benchfit::EveryScanFitted(kScans);
  // The program's F-statistics, without the pause it makes for the eye
  // between the searches.
  InstallFStatistics();
  FStatPause() = [] {};
  std::atomic<int32_t> wanted{-1};
  std::atomic<int64_t> frames{0};
  JobGateHold job = ScreenInstall(wanted, frames);
  // The two arms alternate; BRUNVEL_FRAMES_ARM=every or =requested runs one
  // alone (for counting its instructions).
  const char* arm = std::getenv("BRUNVEL_FRAMES_ARM");
  const bool runEvery = arm == nullptr || std::string(arm) == "every";
  const bool runRequested = arm == nullptr || std::string(arm) == "requested";
  double every = 1e300, requested = 1e300;
  int32_t status = 0, statusRequested = 0;
  int64_t everyFrames = 0, requestedFrames = 0;
  for (auto _ : state) {
    if (runEvery) {
      wanted = -1;
      frames = 0;
      every = std::min(every, benchfit::FitSeconds(dir, setUp, status, everyScan));
      everyFrames = frames;
    }
    if (runRequested) {
      wanted = 0;
      frames = 0;
      requested = std::min(requested, benchfit::FitSeconds(dir, setUp, statusRequested, everyScan));
      requestedFrames = frames;
    }
  }
  job.end();
  progressServices() = ProgressServices{};
  TheFStatistics() = {};
  FStatPause() = {};
  state.counters["every_minimum_s"] = runEvery ? every : 0.0;
  state.counters["on_request_s"] = runRequested ? requested : 0.0;
  if (runEvery && runRequested) state.counters["every_over_on_request"] = every / requested;
  state.counters["every_minimum_frames"] = static_cast<double>(everyFrames);
  state.counters["on_request_frames"] = static_cast<double>(requestedFrames);
  state.counters["status"] = status + statusRequested;
  state.SetLabel(benchfit::WaitPolicyLabel());
}
BENCHMARK(BM_FStatisticsLimitsWithAFrameAtEveryMinimumAndOnRequest)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace fstat_frames_bench
