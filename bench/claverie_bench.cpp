// The standard velocity problem (bench/standard_velocity_problem.h): the time
// of one run and its steps, with the step as the program takes it against
// the earlier step on the same state; and 32 such runs serially and in an
// OpenMP loop over runs as the objective runs them, on warm threads, with the
// speed-up. Times are the best of the iterations (wall clock).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "bench/earlier_velocity_step.h"
#include "bench/standard_velocity_problem.h"
#include "core/claverie/claverie_state.h"
#include "core/claverie/time_step.h"

namespace claverie_bench {
namespace {

using brunvel::bench::StandardProblemSet;
using brunvel::bench::StandardRunSimulate;
using Clock = std::chrono::steady_clock;

constexpr int32_t kRuns = 32;
constexpr double kNever = std::numeric_limits<double>::max();

double MillisecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One iteration: a whole run; then as many attempts of the step as the run
// took, on the state the run left, by the earlier step and by the program's.
// The earlier run is the run with its steps' time replaced by theirs.
void BM_StandardRunEarlierAndNow(benchmark::State& state) {
  StandardProblemSet(1);
  int32_t steps = StandardRunSimulate(1);  // the thread's simulation state made before timing
  brunvel::ClaverieState& st = brunvel::ClaverieThreadState();
  double run = kNever, stepsNow = kNever, stepsEarlier = kNever;
  for (auto _ : state) {
    auto t0 = Clock::now();
    steps = StandardRunSimulate(1);
    run = std::min(run, MillisecondsSince(t0));
    brunvel::StepTotals(st);
    t0 = Clock::now();
    for (int32_t k = 0; k < steps; ++k) brunvel::bench::EarlierStepAttempt(st);
    stepsEarlier = std::min(stepsEarlier, MillisecondsSince(t0));
    t0 = Clock::now();
    for (int32_t k = 0; k < steps; ++k) {
      bool held = false, noted = false;
      brunvel::BadPoint bad;
      benchmark::DoNotOptimize(brunvel::StepAttempt(st, true, held, noted, bad));
    }
    stepsNow = std::min(stepsNow, MillisecondsSince(t0));
  }
  // The largest relative difference of the two steps' profiles.
  std::vector<double> now(&st.CP(1), &st.CP(1) + brunvel::bench::kStandardPoints);
  brunvel::bench::EarlierStepAttempt(st);
  double difference = 0.0;
  for (int32_t i = 1; i <= brunvel::bench::kStandardPoints; ++i)
    difference = std::max(difference, std::fabs(st.CP(i) - now[static_cast<size_t>(i) - 1]) / std::fabs(st.CP(i)));
  const double earlierRun = run - stepsNow + stepsEarlier;
  state.counters["points"] = brunvel::bench::kStandardPoints;
  state.counters["scans"] = brunvel::bench::kStandardScans;
  state.counters["steps"] = steps;
  state.counters["run_ms"] = run;
  state.counters["steps_now_ms"] = stepsNow;
  state.counters["steps_earlier_ms"] = stepsEarlier;
  state.counters["earlier_run_ms"] = earlierRun;
  state.counters["run_fraction"] = run / earlierRun;
  state.counters["profile_difference"] = difference;
}
BENCHMARK(BM_StandardRunEarlierAndNow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ThirtyTwoRunsSerialAndParallel(benchmark::State& state) {
  StandardProblemSet(kRuns);
  // Warm threads: every worker has made its simulation state and the
  // runtime's team exists before anything is timed.
#pragma omp parallel for schedule(static)
  for (int32_t run = 1; run <= kRuns; ++run) StandardRunSimulate(run);
  double serial = kNever, parallel = kNever;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int32_t run = 1; run <= kRuns; ++run) StandardRunSimulate(run);
    serial = std::min(serial, MillisecondsSince(t0));
    t0 = Clock::now();
#pragma omp parallel for schedule(static)
    for (int32_t run = 1; run <= kRuns; ++run) StandardRunSimulate(run);
    parallel = std::min(parallel, MillisecondsSince(t0));
  }
  state.counters["runs"] = kRuns;
  state.counters["threads"] = omp_get_max_threads();
  state.counters["serial_ms"] = serial;
  state.counters["parallel_ms"] = parallel;
  state.counters["speedup"] = serial / parallel;
}
BENCHMARK(BM_ThirtyTwoRunsSerialAndParallel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace claverie_bench
