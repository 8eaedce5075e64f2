// Analytic velocity runs stored as cell data files for the dc/dt screen's
// tests: one ideal species with a Faxen boundary of known s, D and loading
// concentration, at one or several wavelengths and rotor speeds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel::testing {

struct VelocityRunShape {
  double s = 5e-13;           // seconds
  double d = 1e-7;            // cm^2/s
  double c0 = 0.8;            // loading concentration of the first wavelength
  std::vector<double> amplitudes{1.0};  // per wavelength, times c0
  std::vector<int32_t> rpms{50000};     // one speed stage per entry
  int scansPerSpeed = 33;
  double firstTime = 600, timeStep = 300;  // s
  float meniscus = 6.0f, base = 7.2f;
  bool meniscusMissing = false;  // stored as -1: not chosen in the preprocessor
  bool baseMissing = false;      // stored as -1
  uint8_t flags = 0;          // CellInfo flags (kCellEquilibrium ...)
  bool flotation = false;
  int32_t scanSpeed = -1;     // >= 0: every scan records this speed (0: at rest)
  // Viscosity ratio, density and v-bar entered as experiment information and
  // stored, as by a preprocessor whose database came later, while the cell
  // information keeps water's values.
  std::optional<std::array<double, 3>> enteredSolvent;
};

// Writes the run to path; false with the reason in error.
bool VelocityRunFileWrite(const VelocityRunShape& shape, const std::string& path, std::string& error);

}  // namespace brunvel::testing
