// The negative-concentration check file of a velocity-run simulation
// (NEGCHECKWRITE, debug output 2): a failing grid point documented with the
// model, the step's quantities and every array of the step; and the transport
// check file (TRANSPORTCHECKWRITE), which serves manual tracing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CLAVSIM_SUBS {

inline constexpr int32_t kNegCheckOutput = 2;

// What the simulator keeps of one step for the check file (per thread). The
// bands and Cp are those of the step's last species, Z, Y and Xt of each.
struct NegCheckSnapshot {
  double dt = 0.0;
  std::array<double, 3> s{};  // not filled by the simulator: listed as 0
  double D = 0.0;
  double denom = 0.0;
  int32_t nPoints = 0;
  int32_t nSpecies = 0;
  std::vector<double> cp;                                  // Cp(i) at [i − 1]
  std::vector<double> cmBefore;                            // (i = 0..n+1, k) at [(k − 1)(n + 2) + i]
  std::vector<std::array<double, 3>> B, A1, A2, G;         // point i at [i − 1]
  std::vector<double> Z, Y, Xt;                            // (i, k) at [(k − 1)n + i − 1]
};

// The number of conc(1..n) below −tolerance or not a number.
int32_t NegCheckErrors(const double* conc, int32_t n, double tolerance);

// The path of the check file: the control file's base and "_ClavSimNegCheck.txt";
// empty while no control file is known.
std::string NegCheckFilePath();

// The text of the check file for grid point iRadius.
std::string NegCheckText(const double* conc, int32_t errors, int32_t iRadius, double t, int32_t location,
                         const NegCheckSnapshot& step);

// Counts the errors of conc(1..n) at point iRadius; when there is one, replaces
// the check file (whole, under one lock for all runs) with the point's text.
// Returns the error count.
int32_t NEGCHECKWRITE(const double* conc, const int32_t& n, const int32_t& nPoints, const int32_t& iRadius,
                      const double& t, const int32_t& location, const double& tolerance, const NegCheckSnapshot& step);

// Appends the transport terms of one grid point of one scan to the control
// file's base + "_TransportCheck.txt": the scan and ω², the point's
// concentration with its band coefficients, sedimentation band values and
// their products, then the sedimentation, transport, mass and system band
// values with their sums.
void TRANSPORTCHECKWRITE(const int32_t& run, const int32_t& point, const int32_t& scan, const double& conc,
                         const std::array<double, 3>& cCoef, const std::array<double, 3>& sCoef, const double& omegaSq,
                         const std::array<double, 3>& sBands, const std::array<double, 3>& tBands,
                         const std::array<double, 3>& bBands, const std::array<double, 3>& gBands);

}  // namespace CLAVSIM_SUBS
