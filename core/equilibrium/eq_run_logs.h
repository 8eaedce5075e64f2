// The general-log tables of the equilibrium run simulator: the start values
// of every species after the set-up and the solved profile after the iteration.
#pragma once

#include <cstdint>

#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

// The lines of species j at the set-up: its loaded amount, its non-ideality
// cap, its exponent with the cell's geometry, load and ideal meniscus value,
// and the meniscus exponent where rounding left it non-zero.
void EqRunSpeciesLinesWrite(int32_t iRun, int32_t j, double sigma, double rM, double rB, double cLoad,
                            double cIdeal);

// The line about species 1 (load and meniscus value, molar and by mass)
// headed by label ("$cM2$ M =" after the ideal start, "$cM3$ M =" to
// "$cM5$ M =" within a pass).
void EqRunMeniscusLineWrite(int32_t iRun, const char* label, const EqRunTables& t);

// The first non-finite concentration of a call, at point i of species j: the
// text-log line and the XML element, each where its log is switched on,
// written together under lock C.
void EqRunFirstNonFiniteWrite(int32_t iRun, int32_t i, int32_t j, EqRunTables& t);

// The run's line, a header and one row per species (σ's S2D, the exponent's
// coefficients, load, loaded amount, exponent at base and meniscus, weight),
// written whole under lock A.
void EqRunStartTableWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB,
                          const EqRunTables& t);

// The species, meniscus concentrations and meniscus factors, then for the
// debug point list r and, per species, ln γ, c and the ideal exponent; with
// the XML log on, also its profile element of the pass count; written whole
// under lock D.
void EqRunProfileWrite(int32_t iRun, int32_t passes, EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
