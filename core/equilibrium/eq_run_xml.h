// The XML fit log's records of the equilibrium run simulator: the start
// values of a run, its first non-finite concentration and its solved profile.
#pragma once

#include <cstdint>

#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

// Unit of the XML fit log.
inline constexpr int32_t kXmlLogUnit = 5;

// The element EqRunSim with one Init element per species, written whole
// under the simulator's XML start lock.
void EqRunXmlStartWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB, const EqRunTables& t);

// The empty element ERROR of the first non-finite concentration (point i,
// species j). The caller holds the lock of that listing.
void EqRunXmlNonFiniteWrite(int32_t iRun, int32_t i, int32_t j, EqRunTables& t);

// The element EqConcProfile of the last pass: meniscus values per species and
// the concentrations of the debug points. The caller holds the profile's lock.
void EqRunXmlProfileWrite(int32_t iRun, int32_t passes, EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
