// The words the fit screen's timer reads, without a lock, while velocity runs
// are simulated: where the latest step of a run simulation stands.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/services/record_families.h"

namespace CLAVPROGRESS {

struct ClaverieProgressRecords {
  std::atomic<int32_t> RUN{0};               // run being simulated
  std::atomic<int32_t> SCANSDONE{0};         // scans finished in that run
  std::atomic<int32_t> SCANSINRUN{0};        // scans of the run
  std::atomic<double> SIMTIME{0.0};          // simulated time, s
  std::atomic<double> RUNDURATION{0.0};      // time of the run's last scan, s
  std::atomic<double> PREVSCANTIME{0.0};     // time of the previous scan, s
  std::atomic<double> NEXTSCANTIME{0.0};     // time of the scan being advanced to, s
  std::atomic<double> TIMESTEP{0.0};         // current time step, s
  std::atomic<int32_t> STEPSATDT{0};         // steps taken at the current time step
  std::atomic<int32_t> SPECIES{0};           // species whose step is being computed
  std::atomic<int32_t> CLAVPARALLEL{0};      // 0: the species step runs serially ("Serial")
  std::atomic<int32_t> MATRIXWORD{0};        // 1 while a species' matrices are built
  std::atomic<int32_t> KINETICSPARALLEL{0};  // 1: the parallel kinetics step is used ("Parallel")
};
inline constinit ClaverieProgressRecords theClaverieProgressRecords{};
inline const bool theClaverieProgressRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theClaverieProgressRecords); });
// The module's names, each a field of theClaverieProgressRecords.
inline auto& RUN = theClaverieProgressRecords.RUN;
inline auto& SCANSDONE = theClaverieProgressRecords.SCANSDONE;
inline auto& SCANSINRUN = theClaverieProgressRecords.SCANSINRUN;
inline auto& SIMTIME = theClaverieProgressRecords.SIMTIME;
inline auto& RUNDURATION = theClaverieProgressRecords.RUNDURATION;
inline auto& PREVSCANTIME = theClaverieProgressRecords.PREVSCANTIME;
inline auto& NEXTSCANTIME = theClaverieProgressRecords.NEXTSCANTIME;
inline auto& TIMESTEP = theClaverieProgressRecords.TIMESTEP;
inline auto& STEPSATDT = theClaverieProgressRecords.STEPSATDT;
inline auto& SPECIES = theClaverieProgressRecords.SPECIES;
inline auto& CLAVPARALLEL = theClaverieProgressRecords.CLAVPARALLEL;
inline auto& MATRIXWORD = theClaverieProgressRecords.MATRIXWORD;
inline auto& KINETICSPARALLEL = theClaverieProgressRecords.KINETICSPARALLEL;

}  // namespace CLAVPROGRESS
