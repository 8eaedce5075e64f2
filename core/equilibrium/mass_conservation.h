// The conservation-of-mass iteration of one equilibrium run: meniscus
// concentrations by mass action and conservation with fixed species weights,
// the profile from them, new weights from its integrals, until the meniscus
// values stop changing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace EQUILIBRIUMRUNSIMULATE {

// The tables of one simulator call, sized at its entry and reused by every pass.
struct EqRunTables {
  int32_t nPoints = 0;
  int32_t nSpecies = 0;
  int32_t nWl = 0;
  std::vector<double> conc;          // c(i, j), mol/L, at (i − 1)·nSpecies + j − 1
  std::vector<double> nonIdeal;      // g(i, j) = ln γ, same layout
  std::vector<double> contribution;  // signal contribution (j, w) of the point in hand
  std::vector<double> signal;        // (w)
  std::vector<double> load;          // loading concentrations, mol/L
  std::vector<double> column;        // one species' profile, gathered for its integral
  std::vector<double> integrals;     // ∫ r·c_j dr
  std::vector<double> previous;      // meniscus values of the previous pass
  const double* extCoeff = nullptr;  // (j, w), L/g, leading dimension nSpecies
  double yOffset = 0.0;
  bool ideal = true;
  bool nonFiniteLogged = false;      // the first non-finite value of the call has been listed
  std::array<int32_t, 20> debugPoints{};  // the points the listings show: three at each end, 14 between
  int32_t debugCount = 0;

  void Size(int32_t points, int32_t species, int32_t wavelengths);
  double& C(int32_t i, int32_t j) { return conc[static_cast<size_t>(i - 1) * nSpecies + (j - 1)]; }
  double& G(int32_t i, int32_t j) { return nonIdeal[static_cast<size_t>(i - 1) * nSpecies + (j - 1)]; }
  double C(int32_t i, int32_t j) const { return conc[static_cast<size_t>(i - 1) * nSpecies + (j - 1)]; }
  double G(int32_t i, int32_t j) const { return nonIdeal[static_cast<size_t>(i - 1) * nSpecies + (j - 1)]; }
};

// Status texts of the iteration's failures (status code first).
inline constexpr char kPointNotSolvedText[] = "2Equilibrium simulator didn't converge";
inline constexpr char kDivergedText[] = "3Equilibrium simulator main iteration diverged";
inline constexpr char kPassLimitText[] = "4Equilibrium simulator main iteration didn't converge";
inline constexpr int32_t kMaxPasses = 1000;

// Runs the iteration for run iRun (the calling thread's CURRENTRUN) after the
// simulator's set-up; leaves the profile, its signal in SCANSEQHAT(·, ·, 1, iRun)
// and the last pass's meniscus values, factors and weights. Returns the passes made.
int32_t MASSCONSERVATIONITERATE(const int32_t& iRun, EqRunTables& t);

}  // namespace EQUILIBRIUMRUNSIMULATE
