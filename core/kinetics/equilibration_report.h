// The equilibration report: the text file (unit 2) that documents a run's
// initial equilibration or a kinetic-calculator run. This file opens it and
// writes its head and the header of its time table; the reaction calculator
// and CONCT append the rest and close it.
#pragma once

#include <cstdint>
#include <string>

namespace EQUILIBRATEMODULE {

inline constexpr int32_t kReportUnit = 2;

// The report's name: base + "_Equilibration.txt" while the equilibration
// number is below 1, else base + "_Equilibration" + the number in three
// digits + ".txt", after which the number goes up by one.
std::string EquilibrationReportName();

// Builds the conservation table, opens the report (an existing file is
// replaced) and writes the output header lines, the model, its reactions
// and, in calculator mode, the molar masses, the conservation lines and the
// constraints, else the kinetic integrator's settings.
void EQUILIBRATIONREPORT();

// An empty line, then the column heads of the time table: time, each species
// in the output unit, the total in g/L and each component's total.
void CONCTHEADERWRITE();

}  // namespace EQUILIBRATEMODULE
