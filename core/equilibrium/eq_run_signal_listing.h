// The signal-by-species listing of the equilibrium run simulator (debug
// output 23): the run's start table once, then what each species adds to the
// signal at the debug points of every pass.
#pragma once

#include <cstdint>

#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

// The run's line, the start table of its species and the column heads,
// written whole under lock E.
void EqRunSignalHeaderWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB,
                            const EqRunTables& t);

// The row of point i after its signal: radius, first-wavelength signal and per
// species its concentration, molar mass, mass concentration, extinction and
// contribution; a run of several wavelengths lists each species' wavelengths
// on continuation lines.
void EqRunSignalRowWrite(int32_t iRun, int32_t i, const EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
