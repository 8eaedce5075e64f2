// COMMON_UNCLASSIFIED: iteration counters, scan times and the words shared
// with the interface thread (the stop request and the job flags it shows).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace COMMON_UNCLASSIFIED {

using brunvel::Dim1;
using brunvel::FixedArray;

// The job gate's stop word: set when the user stops the job holding the gate,
// cleared when a job takes it; every long loop of the core polls it. It stays
// out of the records below, which the gate resets: a stop asked for while the
// gate is taken must not be lost. Both threads read and write it whole.
inline std::atomic<int32_t> STOPWANTED;
// A stop was asked for (polled by the long loops).
inline bool StopWanted() { return STOPWANTED.load(std::memory_order_relaxed) != 0; }

struct CommonUnclassifiedRecords {
  std::atomic<int32_t> ITERATIONS_SO_FAR{0};  // objective evaluations of the current fit
  int32_t MAXITERATIONS;      // iteration limit of the current minimiser run
  FixedArray<double, Dim1(brunvel::kMaxScans), Dim1(brunvel::kMaxRuns)> SCANTIME;  // (scan, run)
  FixedArray<int32_t, Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTSCAN;  // the two scans plotted per run
  // Curves a calculator hands the main window: (point, curve, run), and the y
  // range of each curve.
  FixedArray<float, Dim1(10000), Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTCURVES;
  FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTYMIN, PLOTYMAX;
  // The job flags and the plots-ready word are copies the interface reads,
  // whole and without locks.
  std::atomic<int32_t> EQUILIBRIUMFITU;  // the job is an equilibrium fit
  std::atomic<int32_t> SIMULATIONU;      // the job is a simulation
  std::atomic<int32_t> ISAEQUILIBRIUM;   // the job is an equilibrium calculation
  std::atomic<int32_t> CONCTREADY;       // a calculator's results are complete
};
inline constinit CommonUnclassifiedRecords theCommonUnclassifiedRecords{};
inline const bool theCommonUnclassifiedRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theCommonUnclassifiedRecords); });
// The module's names, each a field of theCommonUnclassifiedRecords.
inline auto& ITERATIONS_SO_FAR = theCommonUnclassifiedRecords.ITERATIONS_SO_FAR;
inline auto& MAXITERATIONS = theCommonUnclassifiedRecords.MAXITERATIONS;
inline auto& SCANTIME = theCommonUnclassifiedRecords.SCANTIME;
inline auto& PLOTSCAN = theCommonUnclassifiedRecords.PLOTSCAN;
inline auto& PLOTCURVES = theCommonUnclassifiedRecords.PLOTCURVES;
inline auto& PLOTYMIN = theCommonUnclassifiedRecords.PLOTYMIN;
inline auto& PLOTYMAX = theCommonUnclassifiedRecords.PLOTYMAX;
inline auto& EQUILIBRIUMFITU = theCommonUnclassifiedRecords.EQUILIBRIUMFITU;
inline auto& SIMULATIONU = theCommonUnclassifiedRecords.SIMULATIONU;
inline auto& ISAEQUILIBRIUM = theCommonUnclassifiedRecords.ISAEQUILIBRIUM;
inline auto& CONCTREADY = theCommonUnclassifiedRecords.CONCTREADY;

// The run (1..32) that the calling thread simulates.
inline thread_local int32_t CURRENTRUN = 1;

}  // namespace COMMON_UNCLASSIFIED
