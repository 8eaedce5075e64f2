// What the core hands over when a multi-wavelength simulated run is to be
// built scan by scan and stored as a cell data file, and the deconvolution
// species a run carries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brunvel {

// A new run to be built scan by scan.
struct SimulatedRunSpec {
  int32_t mwlFormat = 0;                        // low byte: the run's multi-wavelength format
  std::span<const uint16_t> wavelengths;        // 0.1 nm
  std::span<const uint8_t> wavelengthSelected;  // one per wavelength, non-zero: selected
  int16_t scanCount = 0;
  double meniscus = 0.0;             // cm
  double base = 0.0;                 // cm
  double speed = 0.0;                // rpm
  std::span<const uint8_t> simInfo;  // the 8,792-byte simulation information
  std::string_view simText1;         // the control data it was simulated from
  std::string_view simText2;         // the model
  int32_t speciesCount = 0;
  std::span<const char> speciesNames;          // 25 characters each
  std::span<const char> speciesExtCoeffPaths;  // 261 characters each
  std::span<const uint8_t> deriveFlags;        // per species: extinction coefficients derived from the simulation
};

// One species of a deconvolution, 552 bytes as stored. An empty slot has concUnit 99.
struct DeconvSpecies {
  char name[25] = {};
  char extCoeffPath[261] = {};
  char outputFileName[261] = {};
  int32_t concUnit = 99;  // 0 "g/L", 1 "mol/L", 2 "scan units"
};
static_assert(sizeof(DeconvSpecies) == 552, "stored layout");

}  // namespace brunvel
