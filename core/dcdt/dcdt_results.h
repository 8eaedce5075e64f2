// Values of a dc/dt computation that its later steps, the averages and the
// dc/dt screen read: the scan times, the pairing and the s* grid's step and
// middle-pair conversion.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace DCDT {

struct ResultRecords {
  double omegaSqDcdt = 0;    // squared angular velocity of the analysis, (rad/s)^2
  int32_t nScanPairs = 0;    // selected scans / 2: the offset between the two scans of a pair
  int32_t iPairSecond = 0;   // nScanPairs + 1: the later scan of the first pair
  brunvel::AllocatableArray<double, 1> scanTimeDcdt;  // time of each selected scan, s
  double sStarGridStep = 0;  // step of sStarDcdtGrid, s
  double sStarScaleMid = 0;  // sStarFactor / (omega^2 tSed) of the middle pair
  double refRadiusMid = 0;   // reference radius of the middle pair (meniscus, base for flotation), cm
};
inline constinit ResultRecords theResults{};
// The screen reads them after the job; the next dc/dt starts without them.
inline const bool theResultsJoined =
    brunvel::RecordFamilyJoin(brunvel::kDcdtJob, [] { brunvel::RecordsToInitial(theResults); });

inline auto& omegaSqDcdt = theResults.omegaSqDcdt;
inline auto& nScanPairs = theResults.nScanPairs;
inline auto& iPairSecond = theResults.iPairSecond;
inline auto& scanTimeDcdt = theResults.scanTimeDcdt;
inline auto& sStarGridStep = theResults.sStarGridStep;
inline auto& sStarScaleMid = theResults.sStarScaleMid;
inline auto& refRadiusMid = theResults.refRadiusMid;

}  // namespace DCDT
