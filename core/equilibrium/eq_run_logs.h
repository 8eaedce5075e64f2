// The general-log tables of the equilibrium run simulator: the start values
// of every species after the set-up and the solved profile after the iteration.
#pragma once

#include <cstdint>

#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

// The run's line, a header and one row per species (σ's S2D, the exponent's
// coefficients, load, loaded amount, exponent at base and meniscus, weight),
// written whole under lock A.
void EqRunStartTableWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB,
                          const EqRunTables& t);

// The species, meniscus concentrations and meniscus factors, then for the
// debug point list (20 points, three at each end) r and, per species, ln γ,
// c and the ideal exponent; written whole under lock D.
void EqRunProfileWrite(int32_t iRun, EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
