// The loading concentrations of a run put into the units the fit or the
// equilibrium calculator works in.
#pragma once

#include <cstdint>

namespace brunvel {

// For every component of the model, switches its loading-concentration record
// in run (PARAMINDEX(7, run, species)) to the units of the job: mol/L (ratios
// made absolute) for the equilibrium calculator; for an equilibrium fit the
// entered units when the record is a ratio, else g/L; for a velocity fit the
// entered units when the control file gives a ratio, else g/L. The equilibrium
// calculator and equilibrium fits then take each species' loading value
// (SPECIESLOADCONC); the calculator also starts the equilibrium solve of that
// run from it (EQCONCIN and EQCONCOUT, every other species 0).
void LOADCONC_UNITSAPPLY(const int32_t& run);

}  // namespace brunvel
