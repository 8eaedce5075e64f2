// Instrument-shaped absorbance scan files.
#include "tests/support/files/instrument_scans.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace brunvel::testing {

namespace {

constexpr double kPi = 3.14159265358979323846;

// All three values always go to snprintf; a format with fewer conversions ignores the rest, so
// callers fill up with zeros.
std::string Formatted(const char* format, double a, double b, double c) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

double MovingBoundary::operator()(double r, double t) const {
  if (r < meniscus || r > base) return 0.0;
  const double omega = rpm * 2.0 * kPi / 60.0;
  // At the defaults s omega^2 is about 1.18e-5 per second, so after 3600 s the boundary has moved
  // from 5.95 to about 6.21 cm.
  const double boundary = meniscus * std::exp(s * omega * omega * t);
  return plateau * 0.5 * (1.0 + std::erf((r - boundary) / 0.02));
}

double LammBoundary::operator()(double r, double t) const {
  if (r < meniscus || r > base) return 0.0;
  const double omega = rpm * 2.0 * kPi / 60.0;
  const double rate = s * omega * omega;
  const double tau = rate * t;
  // expm1 keeps its digits while tau is small, where exp(2 tau) - 1 would cancel. The division
  // needs s and rpm other than zero.
  const double width = std::sqrt(2.0 * D * std::expm1(2.0 * tau) / rate);
  // exp(-2 tau) is the radial dilution of the plateau, about 0.92 after 3600 s at the defaults.
  // Half of erfc runs from 0 well inside the boundary to 1 well beyond it.
  return baseline + plateau * std::exp(-2.0 * tau) * 0.5 * std::erfc((meniscus * std::exp(tau) - r) / width);
}

double EquilibriumGradient::operator()(double r, double /*t*/) const {
  if (r < meniscus || r > base) return 0.0;
  constexpr double kGasConstant = 8.314462618e7;  // erg/(mol K)
  const double omega = rpm * 2.0 * kPi / 60.0;
  // The gas constant is in erg because radii are in cm and masses in g. The defaults give sigma of
  // about 0.695 per cm^2, so the signal grows from 0.2 at 6.90 cm to about 0.87 at 7.20 cm.
  const double sigma = M * densityIncrement * omega * omega / (kGasConstant * (temperature + 273.15));
  return baseline + atReference * std::exp(0.5 * sigma * (r * r - reference * reference));
}

namespace {

// One scan file of the run at time t and wavelength nm, the signal at radius
// r being signal(r).
void InstrumentScanFileWrite(const std::filesystem::path& path, const InstrumentAbsorbanceRun& run, int t, int nm,
                             const std::function<double(double r)>& signal) {
  // Seeded afresh for every file: one generator shared by the files would give each scan other
  // radii.
  std::mt19937 steps(run.seed);
  std::uniform_int_distribution<int> thousandths(1, 3);
  const double omega = run.rpm * 2.0 * kPi / 60.0;
  // Binary mode keeps the written CR LF as it is; text mode on Windows would add a second CR.
  std::ofstream out(path, std::ios::binary);
  char omega2t[32];
  std::snprintf(omega2t, sizeof omega2t, "%.4E", omega * omega * t);
  out << run.description << "\r\n"
      << "R " << run.cell << ' ' << Formatted("%.1f", run.temperature, 0, 0) << ' ' << run.rpm << ' ' << t << ' '
      << omega2t << ' ' << nm << " 1\r\n";
  // The same irregular radii in every scan of a cell, as a step scan gives them.
  for (double r = run.firstRadius; r <= run.lastRadius; r += 0.001 * thousandths(steps))
    out << Formatted("%.4f %.5f %.5f", r, signal(r), 0.005) << "\r\n";
}

}  // namespace

std::vector<std::filesystem::path> InstrumentAbsorbanceScansWrite(const std::filesystem::path& folder,
                                                                  const InstrumentAbsorbanceRun& run,
                                                                  int firstNumber) {
  std::vector<std::filesystem::path> paths;
  for (size_t k = 0; k < run.times.size(); ++k) {
    char name[32];
    // With firstNumber 1 and cell 1 the second scan becomes 00002.RA1. A later call for the same
    // cell and folder needs a higher firstNumber, or it overwrites these files.
    std::snprintf(name, sizeof name, "%05d.RA%d", firstNumber + static_cast<int>(k), run.cell);
    const int t = run.times[k];
    paths.push_back(folder / name);
    InstrumentScanFileWrite(paths.back(), run, t, run.wavelength, [&](double r) { return run.absorbance(r, t); });
  }
  return paths;
}

std::vector<std::filesystem::path> InstrumentRunIdScansWrite(
    const std::filesystem::path& folder, const InstrumentAbsorbanceRun& run, const std::vector<int>& wavelengths,
    const std::function<double(int nm, double r, double t)>& absorbance) {
  std::vector<std::filesystem::path> paths;
  for (size_t k = 0; k < run.times.size(); ++k) {
    // A copy that moves on with each wavelength, while the next scan starts again from its own
    // entry in times. With 600 s and 20 s per wavelength, three files are stamped 600, 620 and 640
    // s.
    int t = run.times[k];
    for (const int nm : wavelengths) {
      char name[64];
      std::snprintf(name, sizeof name, "RunId001-s0001-c%d-s%04d-w%d-n1.RA%d", run.cell, static_cast<int>(k) + 1, nm,
                    run.cell);
      paths.push_back(folder / name);
      // The signal is taken at the same t as the file's header, so a boundary moves on between the
      // wavelengths of one scan.
      InstrumentScanFileWrite(paths.back(), run, t, nm, [&](double r) { return absorbance(nm, r, t); });
      t += run.secondsPerWavelength;
    }
  }
  return paths;
}

}  // namespace brunvel::testing
