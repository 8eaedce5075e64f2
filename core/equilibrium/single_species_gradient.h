// SINGLESPECIES_EQGRADIENT: the ideal single-species equilibrium signal of run
// 1, its derivatives with respect to loading concentration and molar mass,
// the residuals against the run's stored signal and the gradient of their sum
// of squares. No part of the system calls it.
#pragma once

#include <array>
#include <vector>

namespace EQUILIBRIUMRUNSIMULATE {

// Values at the points NSTART(1, 1)..NCUTOFF(1, 1) of run 1, in order.
struct SingleSpeciesGradient {
  std::vector<double> signal;        // ε·A(r)
  std::vector<double> dSignalDLoad;  // ε·∂A/∂cload
  std::vector<double> dSignalDMass;  // ε·∂A/∂mass
  std::vector<double> residual;      // stored signal − ε·A(r)
  std::array<double, 2> gradient{};  // 2·Σ residual·derivative, (cload, mass)
};

// A(r) = cload·s·L·e^{s·x}/(e^{s·L} − 1) with s = mass·DENSINCR(1, 1)·ω²/(R·T),
// x = (r² − rm²)/2, L = (rb² − rm²)/2, r = RADIUSGRID(i, 1) and ε the run's
// first extinction coefficient; the stored signal is SCANSEQ(i, 1, 1, 1).
// Changes no shared data.
SingleSpeciesGradient SINGLESPECIES_EQGRADIENT(const double& mass, const double& cload);

}  // namespace EQUILIBRIUMRUNSIMULATE
