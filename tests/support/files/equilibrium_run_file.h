// An equilibrium cell data file for the Quorbin tests: one scan of
// one ideal species at a known molar mass, partial specific volume, density,
// speed and temperature, with meniscus, base and range to fit set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel::testing {

struct EquilibriumRunSpec {
  double molarMass = 26000.0;  // g/mol
  double psv = 0.73;           // mL/g
  double density = 0.99823;    // g/mL
  int rpm = 20000;
  double tempC = 20.0;
  double meniscus = 6.90, base = 7.20;  // cm
  double c0 = 0.1;                      // signal at the meniscus
  double baseline = 0.0;                // added to every point
  bool equilibrium = true;
  // The header's wavelengths (0.1 nm): a run cut from a multi-wavelength set
  // lists all of the set's; its one scan holds the first column.
  std::vector<uint16_t> headerWavelengths = {2800};
};

// sigma = M (1 - vbar rho) omega^2 / RT, in cm^-2.
double ReducedMolecularWeight(const EquilibriumRunSpec& spec);

bool EquilibriumRunFileWrite(const EquilibriumRunSpec& spec, const std::string& path, std::string& error);

}  // namespace brunvel::testing
