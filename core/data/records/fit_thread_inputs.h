// Words the fit thread hands to the core before it calls the fit driver, and
// the words the driver and the main window share while a fit runs. Each is
// read and written whole by both threads, without locks.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/records/common_unclassified.h"
#include "core/data/services/record_families.h"

namespace FitThreadInputs {

struct FitThreadInputRecords {
  // The program version as an integer (794 for version 7.94).
  std::atomic<int32_t> programVersion{0};
  // 1 when the kinetic calculator numbers its output files, else 0.
  std::atomic<int32_t> numberKCOutputFiles{0};
};
inline constinit FitThreadInputRecords theFitThreadInputRecords{};
inline const bool theFitThreadInputRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitThreadInputRecords); });
// The module's names, each a field of theFitThreadInputRecords.
inline auto& programVersion = theFitThreadInputRecords.programVersion;
inline auto& numberKCOutputFiles = theFitThreadInputRecords.numberKCOutputFiles;

// Non-zero once the core has plot data for the fit screen; cleared when a fit
// starts and when the fit screen closes. It is the core's plots-ready word.
inline std::atomic<int32_t>& plotsAvailable = COMMON_UNCLASSIFIED::CONCTREADY;

}  // namespace FitThreadInputs

namespace FitDriverShared {

struct FitDriverSyncRecords {
  // The driver clears it before a fit's F-statistics and waits until the main
  // window sets it to 1 again, which it does only after every record posted
  // before the driver's sync message has been consumed.
  std::atomic<int32_t> syncFlag{0};
};
inline constinit FitDriverSyncRecords theFitDriverSyncRecords{};
// No job resets it: a handshake word the driver clears itself before each use.
// The module's names, each a field of theFitDriverSyncRecords.
inline auto& syncFlag = theFitDriverSyncRecords.syncFlag;

}  // namespace FitDriverShared

namespace FitDriverShared {

// The main window's answer to the driver's sync message, given once it has
// consumed every record posted before that message.
inline void SyncAnswer() { syncFlag = 1; }

}  // namespace FitDriverShared
