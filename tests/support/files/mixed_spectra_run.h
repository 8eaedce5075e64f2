// A multi-wavelength run mixed from three known, overlapping species spectra
// with concentrations linear in radius and changing with the scan, and the
// spectrum files of its species: the fixture of the deconvolution tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel::testruns {

inline constexpr int kMixedSpecies = 3;

// Extinction coefficient of species k (1-based) at wavelength w (0.1 nm).
double MixedBand(int k, int wavelength);
// Concentration of species k (1-based) at radius r (cm) in scan s (0-based).
double MixedConcentration(int k, double r, int s);

struct MixedRunShape {
  int scans = 3;
  int points = 25;
  int wavelengths = 30;   // 250.0, 253.0, ... nm
  bool ownRadii = false;  // every column its own radii (a common grid is needed)
  float timeOffsetStep = 0.0f;  // column c is read c times this many seconds after column 0
};

// The run: absorbance columns, radii on 0.0007 cm steps from 6.0 cm (with
// ownRadii, column c starts 0.0003·c cm further out and steps unevenly).
CellScanData2 MixedRun(const MixedRunShape& shape);

// Writes "species<k>.txt" for k = 1..3 into folder (a line per wavelength of
// the run, plus a comment line); returns their paths.
std::vector<std::string> MixedSpectrumFiles(const std::filesystem::path& folder, const MixedRunShape& shape);

}  // namespace brunvel::testruns
