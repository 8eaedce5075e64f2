// Values of a dc/dt computation that its later steps, the averages and the
// dc/dt screen read: the scan times, the pairing and the s* grid's step and
// middle-pair conversion.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

namespace DCDT {

inline double omegaSqDcdt = 0;    // squared angular velocity of the analysis, (rad/s)^2
inline int32_t nScanPairs = 0;    // selected scans / 2: the offset between the two scans of a pair
inline int32_t iPairSecond = 0;   // nScanPairs + 1: the later scan of the first pair
inline brunvel::AllocatableArray<double, 1> scanTimeDcdt;  // time of each selected scan, s
inline double sStarGridStep = 0;  // step of sStarDcdtGrid, s
inline double sStarScaleMid = 0;  // sStarFactor / (omega^2 tSed) of the middle pair
inline double refRadiusMid = 0;   // reference radius of the middle pair (meniscus, base for flotation), cm

}  // namespace DCDT
