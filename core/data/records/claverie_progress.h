// The words the fit screen's timer reads, without a lock, while velocity runs
// are simulated: where the latest step of a run simulation stands.
#pragma once

#include <atomic>
#include <cstdint>

namespace CLAVPROGRESS {

inline std::atomic<int32_t> RUN{0};               // run being simulated
inline std::atomic<int32_t> SCANSDONE{0};         // scans finished in that run
inline std::atomic<int32_t> SCANSINRUN{0};        // scans of the run
inline std::atomic<double> SIMTIME{0.0};          // simulated time, s
inline std::atomic<double> RUNDURATION{0.0};      // time of the run's last scan, s
inline std::atomic<double> PREVSCANTIME{0.0};     // time of the previous scan, s
inline std::atomic<double> NEXTSCANTIME{0.0};     // time of the scan being advanced to, s
inline std::atomic<double> TIMESTEP{0.0};         // current time step, s
inline std::atomic<int32_t> STEPSATDT{0};         // steps taken at the current time step
inline std::atomic<int32_t> SPECIES{0};           // species whose step is being computed
inline std::atomic<int32_t> CLAVPARALLEL{0};      // 0: the species step runs serially ("Serial")
inline std::atomic<int32_t> MATRIXWORD{0};        // 1 while a species' matrices are built
inline std::atomic<int32_t> KINETICSPARALLEL{0};  // 1: the parallel kinetics step is used ("Parallel")

}  // namespace CLAVPROGRESS
