// Derived extinction-coefficient files (DERIVEDEXTCOEFFWRITE): the spectrum of
// a species whose coefficients a user equation gave, written in the form the
// extinction-coefficient reader takes and attached to the simulated run.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/services/simulated_run_services.h"

namespace brunvel {

// The file's text for species `species` of run `run`; path is where it goes.
std::string DerivedExtCoeffText(int32_t species, int32_t run, bool runSuffix, const std::string& path);

}  // namespace brunvel

// Writes "ExtCoeff_" + species name (made safe for a file name) + "_runNN"
// when runSuffix + "_derived.txt" into directory (trailing blanks ignored) and
// hands the species' deconvolution record (name, that path, name + "Out.abr",
// unit code 99) to the run object. A path longer than 260 characters writes
// nothing and notes the skipped species on the fit-status line.
void DERIVEDEXTCOEFFWRITE(brunvel::SimulatedRunHandle* runObject, const int32_t& species, const int32_t& run,
                          const std::string& directory, const int32_t& runSuffix);
