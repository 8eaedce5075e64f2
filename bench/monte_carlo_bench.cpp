// Fits run by the fit driver as a user runs them, on equilibrium runs of one
// ideal species stored as cell data files with seeded noise: 50 Monte Carlo
// replicates of a one-run fit, timed on a quiet machine and beside competing
// processes that keep every core busy; and fits of one run and of 32 runs
// (an equilibrium objective of 32 runs at every evaluation) on one thread and
// on all, with the speed-up. The label shows the OpenMP wait policy in effect.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "bench/fit_timing.h"
#include "core/data/records/data_transfer_control.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace monte_carlo_bench {
namespace {

using namespace brunvel;

// A stored equilibrium run at rpm: 50 radii from 6.9 to 7.2 cm, one scan
// late enough for equilibrium, the ideal profile of c0 g/L plus seeded noise.
std::string EquilibriumRunStore(const testing::TempDir& dir, const std::string& name, int32_t rpm, double c0,
                                uint32_t seed) {
  testruns::StoredRun run;
  run.speedRpm = rpm;
  for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
  testruns::StoredScan scan;
  scan.elapsedSeconds = 90000;
  scan.values = testruns::IdealEquilibriumSignal(testruns::IdealSpecies{}, c0, run);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.004);
  for (float& v : scan.values) v += static_cast<float>(noise(random));
  run.scans.push_back(scan);
  const std::string path = (dir / (name + ".abr")).string();
  testruns::StoredRunWrite(run, path);
  return path;
}

// Which fit logs a timed fit writes: the text log the fixture turns on, or
// the program's default (no log).
enum class FitLogs { Text, ProgramDefault };

double FitSeconds(const testing::TempDir& dir, const testruns::IdealFitSetUp& setUp, int32_t& status,
                  FitLogs logs = FitLogs::Text) {
  if (logs == FitLogs::Text) return benchfit::FitSeconds(dir, setUp, status);
  return benchfit::FitSeconds(dir, setUp, status, [] { DATAXFERCONTROL::XF_OPARLOGS.PRODUCE2 = 0; });
}

using benchfit::WaitPolicyLabel;

// Processes that keep `count` cores busy until they are ended (or the
// benchmark ends).
class BusyProcesses {
 public:
  explicit BusyProcesses(int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
        volatile double x = 1.0;
        for (;;) x = x * 1.0000001 + 1e-9;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (const pid_t pid : pids_) kill(pid, SIGKILL);
    for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;

 private:
  std::vector<pid_t> pids_;
};

// The two timings of a benchmark with the runtime's wait policy, their ratio
// (second over first) when named, and the fits' summed status (0: both ran).
void TimesReport(benchmark::State& state, std::pair<const char*, double> first, std::pair<const char*, double> second,
                 const char* ratioName, int32_t status) {
  state.SetLabel(WaitPolicyLabel());
  state.counters[first.first] = first.second;
  state.counters[second.first] = second.second;
  if (ratioName[0] != '\0') state.counters[ratioName] = second.second / first.second;
  state.counters["status"] = status;
}

void BM_MonteCarloReplicatesQuietAndBusy(benchmark::State& state) {
  testing::TempDir dir;
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore(dir, "ideal", 20000, 0.5, 11)};
  setUp.molarMassStart = 24000.0;
  setUp.loadStarts = {0.4};
  setUp.errorEstimation = 2;
  setUp.subsets = 50;
  setUp.monteCarloSigma = 0.004;
  const int32_t competitors = omp_get_num_procs();
  double quiet = 0.0, busy = 0.0;
  int32_t status = 0, busyStatus = 0;
  for (auto _ : state) {
    quiet = FitSeconds(dir, setUp, status);
    const BusyProcesses competing(competitors);
    busy = FitSeconds(dir, setUp, busyStatus);
  }
  TimesReport(state, {"quiet_s", quiet}, {"busy_s", busy}, "busy_over_quiet", status + busyStatus);
  state.counters["replicates"] = setUp.subsets;
  state.counters["threads"] = omp_get_max_threads();
  state.counters["competitors"] = competitors;
}
BENCHMARK(BM_MonteCarloReplicatesQuietAndBusy)->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0) runs of the fit, on one thread and on all; each time is the best
// of the benchmark's iterations. range(1) 1: the fit writes the text fit log
// (as the fixture sets it up); 0: the program's default, no fit log. The
// label says which.
void BM_EquilibriumFitOnOneThreadAndAll(benchmark::State& state) {
  const auto runs = static_cast<int32_t>(state.range(0));
  const FitLogs logs = state.range(1) != 0 ? FitLogs::Text : FitLogs::ProgramDefault;
  testing::TempDir dir;
  testruns::IdealFitSetUp setUp;
  for (int32_t r = 1; r <= runs; ++r) {
    setUp.cellPaths.push_back(EquilibriumRunStore(dir, "run" + std::to_string(r), 15000 + 250 * r, 0.5, 100 + r));
    setUp.loadStarts.push_back(0.4);
  }
  setUp.molarMassStart = 24000.0;
  const int32_t threads = omp_get_max_threads();
  // Warm threads: the runtime's team exists before anything is timed.
#pragma omp parallel
  benchmark::DoNotOptimize(omp_get_thread_num());
  double serial = 1e300, parallel = 1e300;
  int32_t status = 0, parallelStatus = 0;
  for (auto _ : state) {
    omp_set_num_threads(1);
    serial = std::min(serial, FitSeconds(dir, setUp, status, logs));
    omp_set_num_threads(threads);
    parallel = std::min(parallel, FitSeconds(dir, setUp, parallelStatus, logs));
  }
  TimesReport(state, {"serial_s", serial}, {"parallel_s", parallel}, "", status + parallelStatus);
  state.SetLabel(std::string(logs == FitLogs::Text ? "text fit log on" : "program default: no fit log") + ", " +
                 WaitPolicyLabel());
  state.counters["speedup"] = serial / parallel;
  state.counters["runs"] = runs;
  state.counters["threads"] = threads;
}
BENCHMARK(BM_EquilibriumFitOnOneThreadAndAll)
    ->ArgNames({"runs", "textlog"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_EquilibriumFitOnOneThreadAndAll)
    ->ArgNames({"runs", "textlog"})
    ->Args({32, 1})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace monte_carlo_bench
