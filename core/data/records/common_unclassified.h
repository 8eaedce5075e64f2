// COMMON_UNCLASSIFIED: iteration counters, scan times and the words shared
// with the interface thread (the stop request and the job flags it shows).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace COMMON_UNCLASSIFIED {

using brunvel::Dim1;
using brunvel::FixedArray;

inline std::atomic<int32_t> ITERATIONS_SO_FAR{0};  // objective evaluations of the current fit
inline int32_t MAXITERATIONS;      // iteration limit of the current minimiser run
inline FixedArray<double, Dim1(brunvel::kMaxScans), Dim1(brunvel::kMaxRuns)> SCANTIME;  // (scan, run)
inline FixedArray<int32_t, Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTSCAN;  // the two scans plotted per run
// Curves a calculator hands the main window: (point, curve, run), and the y
// range of each curve.
inline FixedArray<float, Dim1(10000), Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTCURVES;
inline FixedArray<float, Dim1(2), Dim1(brunvel::kMaxRuns)> PLOTYMIN, PLOTYMAX;

// The interface sets STOPWANTED when the user stops a fit and clears it
// before a fit starts; every long loop of the core polls it. The three job
// flags are copies the interface reads. Both threads read and write these
// words whole, without locks.
inline std::atomic<int32_t> STOPWANTED;
// A stop was asked for (polled by the long loops).
inline bool StopWanted() { return STOPWANTED.load(std::memory_order_relaxed) != 0; }
inline std::atomic<int32_t> EQUILIBRIUMFITU;  // the job is an equilibrium fit
inline std::atomic<int32_t> SIMULATIONU;      // the job is a simulation
inline std::atomic<int32_t> ISAEQUILIBRIUM;   // the job is an equilibrium calculation
inline std::atomic<int32_t> CONCTREADY;       // a calculator's results are complete

// The run (1..32) that the calling thread simulates.
inline thread_local int32_t CURRENTRUN = 1;

}  // namespace COMMON_UNCLASSIFIED
