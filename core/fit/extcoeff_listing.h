// The extinction coefficients of every run as the fit uses them, for the
// debug file that lists them.
#pragma once

#include <string>

namespace brunvel {

// Per run r = 1..NRUNS: "ExtCoeff for run r", a heading (six blanks, "nm" and
// the species names right-aligned in fields of 8 and 16) and one line per
// fitted wavelength: its index, the wavelength in nm and each species'
// coefficient.
std::string ExtCoeffListingText();

// Writes that listing to its debug file when debug output 10 is switched on.
void ExtCoeffListingWrite();

}  // namespace brunvel
