// dc/dt and the wide distribution analysis (WDA) of a 100-wavelength velocity
// run through the dc/dt screen's worker jobs, on one thread and on all
// threads: the time of each, their ratio, and the longest gap of the
// interface thread's event loop meanwhile (a 1 ms timer notes how late it
// comes back).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/data/numerics/physical_constants.h"
#include "core/dcdt/dcdt_arrays.h"
#include "ui/dcdt/dcdt_jobs.h"

namespace dcdt_worker_bench {
namespace {

using namespace brunvel;

// Measures a two-stage analysis as an interface would run it, with the work in jobs and an event
// loop turning on the calling thread. VelocityRun builds the synthetic scans once; DcdtAndWda
// feeds them to the first job, whose done callback assembles the second job's input and starts it,
// and the second job's end quits the loop. A timer on the same loop records the gaps meanwhile.
// The application object is made before the loop and timer, which depend on it.
constexpr int kWavelengths = 100, kScans = 33, kPoints = 600, kRpm = 50000, kGrid = 1600;
constexpr double kMeniscus = 6.0, kBase = 7.2, kS = 5e-13, kD = 1e-7;
const std::vector<double> kRadii{6.30, 6.35, 6.40, 6.45, 6.50};

// One ideal species with a Faxen boundary; wavelength c has amplitude 1 + c / 100.
std::shared_ptr<CellScanData2> VelocityRun() {
  auto run = std::make_shared<CellScanData2>();
  CellInfo& info = run->cellInfo;
  info.flags = kCellMultiWavelength;
  info.dataType = 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = kRpm;
  info.xMeniscus[0] = static_cast<float>(kMeniscus);
  info.xCellBase[0] = static_cast<float>(kBase);
  run->MwlFormatSet(3);
  std::vector<uint16_t> wavelengths;
  // The labels run from 2300 to 3290 in steps of 10. They are set before the scans because
  // ColumnAdd below is given columnWavelengths[c].
  for (int c = 0; c < kWavelengths; ++c) wavelengths.push_back(static_cast<uint16_t>(2300 + 10 * c));
  run->WavelengthsSetFromVector(wavelengths);
  const double omega = AngularVelocityFromRpm(kRpm), omegaSq = omega * omega;
  for (int k = 0; k < kScans; ++k) {
    const double t = 600.0 + 300.0 * k;
    ScanRecord& scan = run->ScanAppend();
    scan.params.speedRpm = scan.params.speedRpmNominal = kRpm;
    scan.params.elapsedSec = static_cast<int32_t>(t);
    scan.params.w2t = static_cast<float>(omegaSq * t);
    scan.params.scanNum = static_cast<int16_t>(k + 1);
    scan.params.nPoints = kPoints;
    // The boundary moves from about 6.05 at 600 s to about 6.90 at 10,200 s, so it stays short of
    // the base at 7.2 in the last scan too.
    const double boundary = kMeniscus * std::exp(omegaSq * kS * t), width = 2 * std::sqrt(kD * t);
    for (int c = 0; c < kWavelengths; ++c) {
      std::vector<ScanPoint> points;
      for (int i = 0; i < kPoints; ++i) {
        // Points sit at the middle of 600 equal cells, from 6.001 to 7.199, so none falls on the
        // meniscus or the base.
        const double r = kMeniscus + (kBase - kMeniscus) * (i + 0.5) / kPoints;
        // The first exponential is the radial dilution of the plateau, about 0.98 in the first
        // scan and 0.76 in the last. Half of erfc gives the step: near 0 inside the boundary, 0.5
        // on it, near 1 outside.
        const double value =
            (1 + c / 100.0) * std::exp(-2 * omegaSq * kS * t) * 0.5 * std::erfc((boundary - r) / width);
        points.push_back({static_cast<float>(r), static_cast<float>(value), 0.0f, 0.0f});
      }
      scan.ColumnAdd(c, points, kPoints, {run->columnWavelengths[static_cast<uint16_t>(c)], 0.0f});
    }
  }
  info.numScansTaken = kScans;
  run->SelectionClear();
  run->ScanRangeSelect(0, kScans - 1);
  return run;
}

QCoreApplication& Application() {
  // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
  // static like the object itself.
  static int argc = 1;
  static char name[] = "brunvel_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

struct Outcome {
  double seconds = 0;
  // Measured from tick to tick, so it includes the timer's own 1 ms interval: a loop held up for
  // 20 ms shows as roughly 20, not 19.
  double longestGapMs = 0;
};

// The screen's road in WDA mode: dc/dt on a worker, then the WDA (its cAvg
// among its set-up) on a worker, each from its one input.
Outcome DcdtAndWda(const std::shared_ptr<CellScanData2>& run, int threads) {
  omp_set_num_threads(threads);
  // Drops the arrays left by an earlier call, so the second measurement does not start from the
  // first one's storage.
  DcdtArraysFree();
  DcdtJob dcdt(&DcdtJobRun);
  WdaJob wda(&WdaJobRun);
  DcdtJobInput input;
  input.records.nSGridPoints = 1000;
  input.records.doWide = 1;
  input.records.nRadialPoints = static_cast<int32_t>(kRadii.size());
  input.run = run;
  input.wavelengths.assign(kWavelengths, true);
  input.nPoints = kGrid;
  input.tables = std::make_shared<DcdtTables>(kWavelengths, kGrid);
  QEventLoop loop;
  Outcome outcome;
  QElapsedTimer tick, clock;
  QTimer timer;
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    outcome.longestGapMs = std::max(outcome.longestGapMs, static_cast<double>(tick.nsecsElapsed()) / 1e6);
    tick.restart();
  });
  dcdt.onDone([&](DcdtJobResult result) {
    // The second input can be built only here, since it needs the scan count and grid scans of the
    // finished first job. The radial grid comes from the tables shared with that job through
    // input.
    WdaJobInput next;
    WdaRunState& state = next.records;
    state.wavelengthColumns = kWavelengths;
    state.smoothPct = 2;
    state.radialGrid = kRadii;
    state.validRadii = kRadii;
    state.plotted.assign(kRadii.size(), true);
    state.speeds = {{kRpm, kScans}};
    for (int k = 0; k < kScans; ++k) state.omegaSqTs.push_back(run->ScanAt(k)->params.w2t);
    state.scansTaken = result.scansUsed;
    state.rGrid = input.tables->rGrid;
    state.gridScans = result.gridScans;
    state.avgPointsMinus = state.avgPointsPlus = 5;
    next.run = run;
    next.wavelengths = input.wavelengths;
    next.menisci = {kMeniscus};
    next.bases = {kBase};
    for (int k = 0; k < kScans; ++k) next.scanNumbers.push_back(static_cast<int16_t>(k + 1));
    wda.start(std::move(next));
  });
  // A failure in either job must also quit the loop, or exec() would never return.
  dcdt.onFailed([&](const std::string&) { loop.quit(); });
  wda.onDone([&](WdaJobResult) { loop.quit(); });
  wda.onFailed([&](const std::string&) { loop.quit(); });
  clock.start();
  tick.start();
  timer.start();
  // The input is not moved, because the done callback still reads its tables and wavelengths.
  dcdt.start(input);
  loop.exec();
  timer.stop();
  outcome.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  return outcome;
}

void BM_DcdtAndWdaThroughTheWorkers(benchmark::State& state) {
  Application();
  const std::shared_ptr<CellScanData2> run = VelocityRun();
  // The processor count is used because omp_get_max_threads() would follow the omp_set_num_threads
  // calls made inside the loop.
  const int all = omp_get_num_procs();
  Outcome one, many;
  for (auto _ : state) {
    one = DcdtAndWda(run, 1);
    many = DcdtAndWda(run, all);
  }
  DcdtArraysFree();
  state.counters["wavelengths"] = kWavelengths;
  state.counters["scans"] = kScans;
  state.counters["threads"] = all;
  state.counters["s_one_thread"] = one.seconds;
  state.counters["s_all_threads"] = many.seconds;
  state.counters["speed_up"] = one.seconds / many.seconds;
  state.counters["gap_ms_one_thread"] = one.longestGapMs;
  state.counters["gap_ms_all_threads"] = many.longestGapMs;
}
// Real time is reported because the work is done off the calling thread, whose own CPU time would
// miss it.
BENCHMARK(BM_DcdtAndWdaThroughTheWorkers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dcdt_worker_bench
