// Scan files shaped like the ones an absorbance optical system writes, for
// tests that start where a user starts: step scans whose radii begin before
// the meniscus with irregular steps of 0.001-0.003 cm, CR LF line ends, the
// instrument's number formats (an exponent in the omega-squared-t field,
// fixed decimals in the data lines), one file per scan named as the
// instrument names them ("00001.RA1" for scan 1 of cell 1), so that several
// cells can share a folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brunvel::testing {

struct InstrumentAbsorbanceRun {
  std::string description = "Sample";
  int cell = 1;
  int wavelength = 280;       // nm
  int rpm = 50000;
  double temperature = 20.0;  // deg C
  double firstRadius = 5.85;  // cm, before the meniscus
  double lastRadius = 7.25;   // cm, past the base
  std::vector<int> times;     // seconds from the start of the run, one scan each
  // The absorbance at radius r (cm) and time t (s).
  std::function<double(double r, double t)> absorbance;
  unsigned seed = 1;  // of the irregular radial steps
  // A multi-wavelength scan's files are taken one wavelength after the other,
  // this many seconds apart, each file with its own time and omega-squared-t.
  int secondsPerWavelength = 0;
};

// A sedimenting boundary of one species without diffusion spreading: plateau
// (absorbance) beyond the boundary at meniscus * exp(s omega^2 t), an error
// function 0.02 cm wide, nothing above the meniscus or below the base. Its
// g(s*) peaks at s.
struct MovingBoundary {
  double meniscus = 5.95;  // cm
  double base = 7.20;      // cm
  double s = 4.3e-13;      // s
  int rpm = 50000;
  double plateau = 0.8;
  double operator()(double r, double t) const;
};

// One ideal species sedimenting and diffusing in a sector cell, by Faxen's
// approximate solution of the Lamm equation (valid once the boundary has left
// the meniscus and while it is far from the base): with tau = s omega^2 t,
//   c = plateau exp(-2 tau) erfc((meniscus e^tau - r) / sqrt(2 D (e^(2 tau) - 1) / (s omega^2))) / 2,
// nothing above the meniscus or below the base, baseline added everywhere
// in the cell.
struct LammBoundary {
  double meniscus = 5.95;  // cm
  double base = 7.20;      // cm
  double s = 4.3e-13;      // s
  double D = 6e-7;         // cm^2/s
  int rpm = 50000;
  double plateau = 0.8;
  double baseline = 0.0;
  double operator()(double r, double t) const;
};

// One ideal species at sedimentation equilibrium:
//   c = baseline + atReference exp(M densityIncrement omega^2 (r^2 - reference^2) / (2 R T))
// between meniscus and base, nothing outside them.
struct EquilibriumGradient {
  double meniscus = 6.90;          // cm
  double base = 7.20;              // cm
  double reference = 6.90;         // cm
  double M = 14300.0;              // g/mol
  double densityIncrement = 0.27;  // 1 - v rho
  int rpm = 20000;
  double temperature = 20.0;  // deg C
  double atReference = 0.2;
  double baseline = 0.0;
  double operator()(double r, double t) const;
};

// Writes scans firstNumber, firstNumber + 1, ... of the run into folder;
// returns their paths in order.
std::vector<std::filesystem::path> InstrumentAbsorbanceScansWrite(const std::filesystem::path& folder,
                                                                  const InstrumentAbsorbanceRun& run,
                                                                  int firstNumber = 1);

// A multi-wavelength run as the instrument writes it: each scan of the run
// taken at every wavelength in turn, one file each, named by the run's ID
// ("RunId001-s0001-c1-s0003-w280-n1.RA1": run 1, first speed, cell 1, scan 3,
// 280 nm). The absorbance at wavelength nm, radius r and time t is
// absorbance(nm, r, t); run.absorbance and run.wavelength are not used.
// Returns the paths, scan by scan.
std::vector<std::filesystem::path> InstrumentRunIdScansWrite(
    const std::filesystem::path& folder, const InstrumentAbsorbanceRun& run, const std::vector<int>& wavelengths,
    const std::function<double(int nm, double r, double t)>& absorbance);

}  // namespace brunvel::testing
