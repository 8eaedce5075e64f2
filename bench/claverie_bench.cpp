// Velocity-run simulation of one ideal species on 1,000 grid points with 100
// scans: the time of one run, and of 32 such runs serially and in an OpenMP
// loop over runs as the objective runs them, with the speed-up printed.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "core/claverie/base_conc_adjust.h"
#include "core/claverie/clavsim_serial.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"

namespace {

constexpr int32_t kPoints = 1000;
constexpr int32_t kScans = 100;
constexpr int32_t kRuns = 32;

// 1,000 points from 6.0 to 7.2 cm, scans every 60 s, s = 5e-13 s,
// D = 6e-7 cm²/s at 40,000 rpm, steps from 1 s growing by 1.5 while no point
// changes by more than 5 %.
void RunsSet() {
  CLAVERIEINFO::NRADII = kPoints;
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SED0(1) = 5e-13;
  KINETICS::NOKINETICS = 1;
  FITINFO::CLAVDTINITIAL = 1.0;
  CLAVERIEINFO::CONCCHANGE = 0.05;
  CLAVERIEINFO::CONCFRACLIMIT = 0.01;
  CLAVERIEINFO::DTCHANGE0 = CLAVERIEINFO::DTCHANGE1 = 1.5;
  CLAVERIEINFO::NTIMESTEPTRIES = 5;
  CLAVERIEINFO::NCONCCHECK0 = 1;
  CLAVERIEINFO::NCONCCHECK1 = 5;
  BASECONCADJUSTMODULE::BASEADJFRACTION(1) = 0.05;
  OBJECTIVE::SIMPAUSE = -1;
  OBJECTIVE::SIMRADIUS.deallocate();
  OBJECTIVE::SIMRADIUS.allocate(kPoints, 1, kRuns);
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(kPoints, 1, kScans, kRuns);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 1, kRuns);
  COMMON_SPECIES::EXTCOEFF.fill(1.0);
  const double rm = 6.0, rb = 7.2, h = (rb - rm) / (kPoints - 1);
  for (int32_t run = 1; run <= kRuns; ++run) {
    RUNINFO::RM(run) = rm;
    RUNINFO::RB(run) = rb;
    RUNINFO::OMEGASQ(run) = std::pow(2.0 * M_PI * 40000.0 / 60.0, 2);
    RUNINFO::NWAVELENGTHS(run) = 1;
    RUNINFO::NSCANS(run) = kScans;
    CLAVERIEINFO::NSPACINGS(run) = 1;
    CLAVERIEINFO::KCHG(0, run) = 1;
    CLAVERIEINFO::KCHG(1, run) = kPoints;
    CLAVERIEINFO::DR(1, run) = h;
    COMMON_SPECIES::DIFF0(1, run) = 6e-7;
    COMMON_CONCENTRATIONL::CTOT(run) = 1.0;
    for (int32_t s = 1; s <= kScans; ++s) COMMON_UNCLASSIFIED::SCANTIME(s, run) = 60.0 * s;
    for (int32_t i = 1; i <= kPoints; ++i) OBJECTIVE::SIMRADIUS(i, 1, run) = rm + (i - 1) * h;
  }
}

void Simulate(int32_t run) {
  for (int32_t i = 1; i <= kPoints; ++i) COMMON_CONCENTRATIONL::CONC(i, 1, run) = 1.0;
  CLAVSIM_SERIAL(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), RUNINFO::NSCANS(run),
                 &COMMON_UNCLASSIFIED::SCANTIME(1, run), run);
}

void BM_OneRun(benchmark::State& state) {
  RunsSet();
  for (auto _ : state) Simulate(1);
  state.counters["points"] = kPoints;
  state.counters["scans"] = kScans;
  state.counters["steps"] = OBJECTIVE::RunSimStats(1).STEPS.exchange(0);
}
BENCHMARK(BM_OneRun)->Unit(benchmark::kMillisecond);

void BM_ThirtyTwoRunsParallel(benchmark::State& state) {
  RunsSet();
  using Clock = std::chrono::steady_clock;
  double serialSeconds = 0.0, parallelSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int32_t run = 1; run <= kRuns; ++run) Simulate(run);
    const auto t1 = Clock::now();
#pragma omp parallel for schedule(dynamic, 1)
    for (int32_t run = 1; run <= kRuns; ++run) Simulate(run);
    const auto t2 = Clock::now();
    serialSeconds += std::chrono::duration<double>(t1 - t0).count();
    parallelSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["runs"] = kRuns;
  state.counters["threads"] = omp_get_max_threads();
  state.counters["speedup"] = serialSeconds / parallelSeconds;
}
BENCHMARK(BM_ThirtyTwoRunsParallel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
