// The kinetic calculator's plot on the fit screen reads the reaction
// calculator's time course through an export entry of the core
// (KINETICPLOT::CONCTIMECOURSEEXPORT). The entry hands out a copy the
// interface keeps, so the plot never reads the calculator's own arrays, and
// while a calculation holds them the last copy stays on screen.
#pragma once

namespace brunvel {

// Installs the export entry; at start-up, while no job runs.
void KineticPlotExportInstall();

}  // namespace brunvel
