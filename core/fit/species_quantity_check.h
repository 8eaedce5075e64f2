// The checks that stop a fit before the run simulators are given a species
// or solvent quantity they cannot use (missing or not a finite number).
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Stops the fit as an error and shows "Fit stopped: <what> (species s
// "name", run r)" as the fit's failure status and in the text log; species 0
// names no species.
void SpeciesQuantityStop(const std::string& what, int32_t species, int32_t run);

// Temperature (and, in a velocity fit, solvent density and viscosity) of the run.
bool RunQuantitiesUsable(int32_t run, bool equilibrium);
// Molar mass, density increment and D/s of the species in the run (and, in a
// velocity fit, s and D).
bool SpeciesQuantitiesUsable(int32_t species, int32_t run, bool equilibrium);
// The status of the species' hydrodynamic conversion.
bool ConversionUsable(int32_t status, int32_t species, int32_t run);

}  // namespace brunvel
