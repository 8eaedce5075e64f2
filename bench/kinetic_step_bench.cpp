// One kinetics step over 2,000 radial points of an isomerisation A <-> B
// (relaxation time comparable to the step), by the closed form, by SEULEX and
// by Bulirsch-Stoer, serially and with the points shared among threads
// (developer option 18), as the run simulation takes it at every time step.
// Each row's label names what it runs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/data/parallel/team_size.h"
#include "core/data/records/fit_info.h"
#include "core/kinetics/kinetic_step.h"
#include "tests/core/kinetics/kinetic_models.h"

namespace kinetic_step_bench {
namespace {

using namespace kinetic_test;

constexpr int32_t kPoints = 2000;
constexpr int32_t kRun = 1;
constexpr int32_t kCaller = 201;

// Each point starts from its own mixture, so no two points take the same path.
void PointsSet() {
  for (int32_t i = 1; i <= kPoints; ++i) {
    SetMolar(i, 1, 1e-6 * (1.0 + 1e-3 * i));
    SetMolar(i, 2, 2e-6 / (1.0 + 1e-3 * i));
  }
}

// What a row runs, as its label: the parallel step has no closed forms, so a
// group whose closed form is chosen is integrated there by Bulirsch-Stoer.
const char* RowLabel(int32_t method, bool parallel) {
  switch (method) {
    case 1: return parallel ? "closed form chosen, integrated by Bulirsch-Stoer" : "closed form";
    case 2: return "Bulirsch-Stoer";
    default: return "SEULEX";
  }
}

// range(0): the method chosen (1 closed form, 2 Bulirsch-Stoer, 4 SEULEX); range(1): 1 parallel.
void BM_KineticStep(benchmark::State& state) {
  const auto method = static_cast<int32_t>(state.range(0));
  const bool parallel = state.range(1) != 0;
  IsomerModel(0.8, 0.3);
  Controls(1e-8);
  OneGroup(method == 1 ? 1 : 0);
  const KINETICSTEPMODULE::KineticMethodPair methods = Methods(method == 1 ? 2 : method, 1);
  int32_t flag = 0;
  double ratio = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    PointsSet();
    state.ResumeTiming();
    if (parallel) {
      KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(kRun, 1.0, Conc(), Totals(), kPoints, methods, kCaller, flag,
                                                       ratio);
    } else {
      KINETICSTEPMODULE::KINETICSTEP(kRun, 1.0, Conc(), Totals(), kPoints, methods, kCaller, flag, ratio);
    }
    benchmark::DoNotOptimize(Conc()(kPoints, 2));
  }
  state.SetLabel(RowLabel(method, parallel));
  state.SetItemsProcessed(state.iterations() * kPoints);
  // The team the parallel step takes at the end (it follows the free processors).
  state.counters["team"] = parallel ? brunvel::TeamSize() : 1;
}
BENCHMARK(BM_KineticStep)
    ->ArgNames({"method", "parallel"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinetic_step_bench
